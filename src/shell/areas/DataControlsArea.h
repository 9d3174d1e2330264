#pragma once

class QObject;

namespace db {
class DataControl;
}

namespace shell {

// The window's data controls: each binds a list, a grid or a lookup to its record source. They are children of
// the window that owns this area and go with it.
struct DataControlsArea
{
    explicit DataControlsArea(QObject &owner);

    db::DataControl *CariData;
    db::DataControl *CariHarData;
    db::DataControl *OzelFiyat;
    db::DataControl *VadeData;
    db::DataControl *GurupData;
    db::DataControl *StokData;
    db::DataControl *StokHarData;
    db::DataControl *IndexPrimary;
    db::DataControl *IndexSecondary;
    db::DataControl *HareketData;
    db::DataControl *GunData;
    db::DataControl *SeriNoData;
    db::DataControl *Fatura;
    db::DataControl *FatHareket;
    db::DataControl *DataMevcut;
    db::DataControl *DataTmp;
};

} // namespace shell
