#include "shell/OptionMenus.h"

#include "common/KeyCodes.h"
#include "platform/io/PasswordHash.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/InvoiceFrameArea.h"
#include "shell/areas/OptionMenusArea.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

namespace shell {

namespace {

constexpr int kBalanceLabel = 7;
constexpr int kCtrlAlone = common::keys::kCtrlMask;

QString askForPicture(const QString &preset)
{
    return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Logo"), preset,
                                        QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif)"));
}

} // namespace

OptionMenus::OptionMenus(OptionMenusArea &options, HeaderArea &header, EntryLineArea &entry, InvoiceFrameArea &invoice,
                         SharedState &state, WindowServices &window)
    : m_options(options), m_header(header), m_entry(entry), m_invoice(invoice), m_state(state),
      m_chooseLogo(askForPicture)
{
    for (const OptionSettings::Switch &option : OptionSettings::switches()) {
        auto *item = window.mainWindow().findChild<QAction *>(option.item);
        // "Barkod Oku" creates or releases its reader before it is stored: the barcode entry handles it.
        if (!item || item == m_options.BarkodOku)
            continue;
        connect(item, &QAction::triggered, this, [this, item] { optionClicked(*item); });
    }
    for (int i = 0; i < int(m_options.Logom.size()); ++i)
        connect(m_options.Logom.at(i), &QAction::triggered, this, [this, i] { Logom_Click(i); });
    connect(m_options.Yuzde, &QAction::triggered, this, [this] { Yuzde_Click(); });
    // The minimum sale percentage is asked for on the balance display's context menu (right button or the menu
    // key): a gesture of its own, so that the balance label's popup keeps to its rules. The item itself is guarded
    // by the usage password.
    m_header.Label5->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header.Label5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_options.Popyuzde->popup(m_header.Label5->mapToGlobal(pos)); });
    for (int i = 0; i < int(m_header.Label1.size()); ++i) {
        connect(m_header.Label1.at(i), &Label::MouseDown, this,
                [this, i](int button, int shift, QPointF, QPoint screenPos) {
                    Label1_MouseDown(i, button, shift, screenPos);
                });
    }
}

void OptionMenus::optionClicked(QAction &item)
{
    m_settings.store(item);
    // A fixed price cannot be typed over.
    if (&item == m_options.FiyatSabit)
        m_entry.Text2.at(0)->setEnabled(!m_options.FiyatSabit->isChecked());
}

void OptionMenus::Label1_MouseDown(int index, int button, int shift, const QPoint &screenPos)
{
    if (index != kBalanceLabel)
        return;
    // Only one connection mode can be chosen: each item is offered only while the other is off.
    if (shift == kCtrlAlone) {
        m_options.OnLine->setVisible(!m_options.FtpVar->isChecked());
        m_options.FtpVar->setVisible(!m_options.OnLine->isChecked());
    }
    // With the layout fixed the settings stay closed, whatever the button and keys.
    if (!program().LayoutFixed)
        m_options.PopBrk->popup(screenPos);
}

void OptionMenus::Yuzde_Click()
{
    const QString stored = m_settings.text(QStringLiteral("Size"), QStringLiteral("aSif"));
    if (stored.isEmpty())
        return;
    const QString typed = ui::InputBox(QStringLiteral("Lütfen Kullanım Şifresi Girin"),
                                       QStringLiteral("Kullanım Şifresi"), QString(), true);
    if (!io::verifyPassword(stored, typed))
        return;
    // A password an older version kept in clear or hashed in an earlier form is re-hashed once it has been confirmed.
    if (io::needsRehash(stored))
        m_settings.saveText(QStringLiteral("Size"), QStringLiteral("aSif"), io::hashPassword(typed));

    const QString entered = ui::InputBox(QStringLiteral("Lütfen Satış Yüzdesi Girin"),
                                         QStringLiteral("Min.Satış Yüzdesi"), QString(), false, 0);
    // An empty or non-numeric entry keeps the percentage as it was: the stored value must stay a number.
    float percent = 0;
    try {
        percent = vb::CSng(entered.trimmed());
    } catch (const vb::ConversionError &) {
        return;
    }
    m_state.MinSalePercent = percent;
    m_settings.saveText(QStringLiteral("Size"), QStringLiteral("Yuzdem"), vb::CStr(QVariant(percent)));
}

void OptionMenus::Logom_Click(int index)
{
    QAction *item = m_options.Logom.at(index);
    QLabel *picture = m_invoice.Picture2.at(index);
    // The menu has already inverted the check mark; the picture follows it.
    picture->setVisible(item->isChecked());
    m_settings.saveBoolean(QStringLiteral("Logo"), QStringLiteral("Logo%1").arg(index), item->isChecked());
    if (index != 1 || !item->isChecked())
        return;

    const QString chosen = m_chooseLogo(io::programFolder() + QStringLiteral("/Logo.jpg"));
    if (chosen.isEmpty())
        return;
    QPixmap logo;
    // Only a picture is kept: a file that does not load leaves the stored logo and the shown picture as they were.
    if (!logo.load(chosen))
        return;
    m_settings.saveText(QStringLiteral("Logo"), QStringLiteral("Logom"), chosen);
    picture->setPixmap(logo);
}

} // namespace shell
