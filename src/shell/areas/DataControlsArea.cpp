/*
 * Creates the window's data controls through one helper, so they share the same owner and connect
 * string and differ only in object name. No record source is set here.
 */
#include "shell/areas/DataControlsArea.h"

#include "platform/db/controls/DataControl.h"

#include <QString>

namespace shell {

namespace {

db::DataControl *makeDataControl(QObject &owner, const char *name)
{
    // The owner is the Qt parent and deletes the control; the area itself holds plain pointers and
    // must not be used after the owner is gone.
    auto *control = new db::DataControl(&owner);
    control->setObjectName(QString::fromLatin1(name));
    control->setConnect(QStringLiteral("Access 2000;"));
    return control;
}

} // namespace

// Each object name repeats its member's name, so a control can also be found by name among the
// owner's children; keep the two alike when adding one.
DataControlsArea::DataControlsArea(QObject &owner)
    : CariData(makeDataControl(owner, "CariData")), CariHarData(makeDataControl(owner, "CariHarData")),
      OzelFiyat(makeDataControl(owner, "OzelFiyat")), VadeData(makeDataControl(owner, "VadeData")),
      GurupData(makeDataControl(owner, "GurupData")), StokData(makeDataControl(owner, "StokData")),
      StokHarData(makeDataControl(owner, "StokHarData")), IndexPrimary(makeDataControl(owner, "IndexPrimary")),
      IndexSecondary(makeDataControl(owner, "IndexSecondary")), HareketData(makeDataControl(owner, "HareketData")),
      GunData(makeDataControl(owner, "GunData")), SeriNoData(makeDataControl(owner, "SeriNoData")),
      Fatura(makeDataControl(owner, "Fatura")), FatHareket(makeDataControl(owner, "FatHareket")),
      DataMevcut(makeDataControl(owner, "DataMevcut")), DataTmp(makeDataControl(owner, "DataTmp"))
{
}

} // namespace shell
