#include "shell/Startup.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/ReadOnlyFolderNotice.h"
#include "common/SchemaUpgrade.h"
#include "common/ShortCut.h"
#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/TallyAhead.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/SecretBox.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/SingleInstance.h"
#include "platform/io/WinPath.h"
#include "platform/net/Inet.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "shell/ComboBox.h"
#include "shell/CompanyInfoFile.h"
#include "shell/CustomerQuery.h"
#include "shell/DataFolder.h"
#include "shell/Label.h"
#include "shell/NumberFormats.h"
#include "shell/ProgramState.h"
#include "shell/Screen.h"
#include "shell/ScreenState.h"
#include "shell/SerialOptionFile.h"
#include "shell/StartupError.h"
#include "shell/TerminalNumber.h"

#include <QAction>
#include <QPushButton>

#include <system_error>

namespace shell {

namespace {

const QString kSize = QStringLiteral("Size");

QString describe(const std::exception &error)
{
    return QString::fromStdString(error.what());
}

} // namespace

Startup::Startup(Screen &form) : m_form(form), m_exe(io::exeName())
{
}

Startup::~Startup() = default;

QString Startup::productListQuery()
{
    return QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC");
}

QString Startup::groupListQuery()
{
    return QStringLiteral("Select * From Gurup Where Grp=True Order By Gurup Asc");
}

bool Startup::run()
{
    if (!claimInstance())
        return false;
    restoreLayout();
    writeShortcut();
    setSearchModeCaption();
    identifyTerminal();
    readTextFiles();
    chooseDataFolder();
    prepareDataFolder();
    countJournalAhead();
    ensureProductGroup();
    fillProductGroups();
    bindDataControls();
    refreshDataControls();
    finish();
    return true;
}

void Startup::rebind()
{
    // Nothing may stay open on the folder being left.
    for (db::DataControl *control : m_form.findChildren<db::DataControl *>())
        control->Close();
    m_form.GrpCombo->clear();
    prepareDataFolder();
    ensureProductGroup();
    fillProductGroups();
    bindDataControls();
    refreshDataControls();
    open(*m_form.CariHarData, false);
    open(*m_form.StokHarData, false);
}

void Startup::step(const QString &what, const std::function<void()> &body)
{
    try {
        body();
    } catch (const StartupError &) {
        throw;
    } catch (const std::exception &error) {
        throw StartupError(what + QLatin1Char('\n') + describe(error));
    }
}

QString Startup::setting(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString value;
    step(QStringLiteral("Ayar okunamadı: %1\\%2\\%3").arg(m_exe, section, key),
         [&] { value = io::GetSetting(m_exe, section, key, defaultValue); });
    return value;
}

void Startup::saveSetting(const QString &application, const QString &section, const QString &key,
                          const QString &value) const
{
    step(QStringLiteral("Ayar yazılamadı: %1\\%2\\%3").arg(application, section, key),
         [&] { io::SaveSetting(application, section, key, value); });
}

QString Startup::beside(const QString &fileName) const
{
    return io::programFolder() + QLatin1Char('/') + fileName;
}

void Startup::open(db::DataControl &control, bool throughBofEof) const
{
    try {
        if (throughBofEof)
            common::BofEof(control);
        else
            control.Refresh();
    } catch (const std::exception &error) {
        throw StartupError(
            QStringLiteral("Veritabanı açılamadı: %1\nDosya: %2\nKaynak: %3\n%4")
                .arg(control.objectName(), control.DatabaseName(), control.RecordSource(), describe(error)));
    }
}

// Before anything touches a file or a setting: a second copy must leave no trace.
bool Startup::claimInstance()
{
    std::unique_ptr<io::SingleInstance> lock;
    try {
        lock = std::make_unique<io::SingleInstance>(m_exe);
        if (!lock->tryLock())
            return false;
    } catch (const io::LockError &error) {
        // Not another copy: a silent end would leave the user with no program and no reason.
        throw StartupError(QStringLiteral("Program kilidi alınamadı:\n%1").arg(describe(error)));
    }
    m_form.holdInstanceLock(std::move(lock));
    return true;
}

void Startup::restoreLayout()
{
    m_form.ActiveResize1->Restore(&m_form, true, QStringLiteral("VelmarisTbl"));
}

void Startup::writeShortcut()
{
    step(QStringLiteral("Masaüstü kısayolu yazılamadı."), [this] {
        common::Create_ShortCut(io::programFolder() + QLatin1Char('/') + m_exe, QStringLiteral("Desktop"), m_exe,
                                QString(), 0, 0);
    });
}

void Startup::setSearchModeCaption()
{
    setSearchMode(m_form, setting(kSize, QStringLiteral("Label1"), kProductSearch));
}

void Startup::identifyTerminal()
{
    m_form.TerminalNo = TerminalNumber::fromExeName(m_exe);
    const QString published = TerminalNumber::published(m_form.TerminalNo);
    saveSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"), QStringLiteral("No"), published);
    m_form.setWindowTitle(TerminalNumber::caption(published, io::Clock::today()));
}

void Startup::readTextFiles()
{
    const QString header = beside(QStringLiteral("Firmam.txt"));
    step(QStringLiteral("Firma bilgileri okunamadı ya da yazılamadı:\n%1").arg(header),
         [&] { m_form.CompanyInfo = CompanyInfoFile::loadOrCreate(header); });
    // Published for the transfer program, which always works on the tablet's local folder.
    saveSetting(QStringLiteral("Tablet"), QStringLiteral("TabletProper"), QStringLiteral("Yer"),
                DataFolder::localPath());

    const QString serial = beside(QStringLiteral("SeriNo.txt"));
    step(QStringLiteral("Seri numarası ayarı okunamadı ya da yazılamadı:\n%1").arg(serial),
         [&] { m_form.SerialOnPurchase = SerialOptionFile::loadOrCreate(serial, m_form.SerialOnPurchase); });
}

void Startup::chooseDataFolder()
{
    m_form.CentralHost = setting(kSize, QStringLiteral("Online"));
    const QString ftpServer = setting(kSize, QStringLiteral("FtpUrl"));
    const QString firm = setting(kSize, QStringLiteral("Firma"));
    ProgramState &state = program();
    state.DataPath = DataFolder::localPath();

    if (!ftpServer.isEmpty()) {
        m_form.FtpVar->setChecked(true);
        m_form.Inet1->setURL(ftpServer);
        m_form.Inet1->setUserName(setting(kSize, QStringLiteral("FtpUser")));
        const QString stored = setting(kSize, QStringLiteral("FtpPass"));
        try {
            const io::SecretBox box;
            const QString password = box.decrypt(stored);
            m_form.Inet1->setPassword(password);
            // A password kept in clear or sealed in an earlier form by an older version is sealed anew now that it
            // has been read.
            if (!stored.isEmpty() && !io::SecretBox::isCurrent(stored))
                saveSetting(m_exe, kSize, QStringLiteral("FtpPass"), box.encrypt(password));
        } catch (const io::SecretError &error) {
            // Not fatal: the sales screen works without FTP; the user enters the password again in the FTP dialog.
            ui::MsgBox(
                QStringLiteral("Ftp şifresi okunamadı. Lütfen Ftp ayarlarını yeniden girin.\n%1").arg(describe(error)),
                ui::vbExclamation, QStringLiteral("Dikkat"));
        }
        m_form.FtpFolder = setting(kSize, QStringLiteral("FtpKlasör"));
    } else if (!m_form.CentralHost.isEmpty()) {
        m_form.OnLine->setChecked(true);
        state.DataPath = DataFolder::networkPath(m_form.CentralHost, firm);
        // As after switching network mode on: the invoice screen is offered only while network mode is off.
        m_form.Command4->setEnabled(false);
    }
}

void Startup::prepareDataFolder()
{
    const QString &dataPath = program().DataPath;
    const auto sharing = DataFolder::sharingOf(dataPath);
    DataFolder::create(dataPath, sharing);
    step(QStringLiteral("Veritabanları kopyalanamadı: %1").arg(dataPath),
         [&] { DataFolder::seed(dataPath, io::programFolder(), sharing); });
    // Files seeded by an earlier version gain the indexes their templates have since been given.
    for (const QString &name : DataFolder::files())
        common::SchemaUpgrade::addMissingIndexes(io::toLocalPath(dataPath + name),
                                                 io::programFolder() + QLatin1Char('/') + name);
}

// The journal list opens last and counts its rows, which reads the whole of the journal's smallest index: counted
// ahead, on a thread of its own, that comes off the disk and is done while the customer and product lists open.
// After the preparation, which may still write the file (a missing index added).
void Startup::countJournalAhead()
{
    try {
        m_journalCount = std::make_unique<db::TallyAhead>(
            io::toLocalPath(program().DataPath + QStringLiteral("Tablet.mdb")), QStringLiteral("Datam"));
    } catch (const std::system_error &) {
        // No thread to spare: the list counts for itself, as it would anyway.
    }
}

void Startup::ensureProductGroup()
{
    const QString &dataPath = program().DataPath;
    db::DataControl &control = *m_form.HareketData;
    // The journal list's record-change handling stays quiet while its control serves the product groups.
    m_form.BusyState = common::busy::kJournalListMoving;
    control.setDatabaseName(dataPath + core::files::bound::kStok);
    control.setRecordSource(core::tables::kGurup);
    open(control);
    step(QStringLiteral("Ürün gurubu eklenemedi: Dorvika1 (%1)").arg(control.DatabaseName()), [&] {
        // Terminals sharing a central folder start together: the test and the insert are one statement under the
        // write lock, so the group is added once.
        db::Database stock(control.DatabaseName());
        // The first file of the folder opened: a folder that can only be read is said once, here, and its lists
        // are still shown.
        if (!common::sayIfReadOnly(stock))
            return;
        db::Transaction write(stock, db::Transaction::Mode::Immediate);
        stock.Execute(QStringLiteral("INSERT INTO Gurup (Gurup) SELECT 'Dorvika1' WHERE NOT EXISTS "
                                     "(SELECT * FROM Gurup WHERE Gurup='Dorvika1')"));
        write.commit();
    });
    control.Close();
    control.setRecordSource(core::tables::kDatam);
}

void Startup::fillProductGroups()
{
    db::DataControl &groups = *m_form.GurupData;
    groups.setDatabaseName(program().DataPath + core::files::bound::kStok);
    groups.setRecordSource(groupListQuery());
    open(groups);
    m_form.GrpCombo->addItem(QStringLiteral(" Tüm Guruplar"));
    step(QStringLiteral("Ürün gurupları okunamadı: %1").arg(groups.DatabaseName()), [&] {
        const std::shared_ptr<db::Recordset> rows = groups.Recordset();
        while (!rows->Eof()) {
            m_form.GrpCombo->addItem(rows->value(QStringLiteral("Gurup")).toString());
            rows->MoveNext();
        }
    });
}

void Startup::bindDataControls()
{
    const QString &dataPath = program().DataPath;
    m_form.CustomerGroup = setting(kSize, QStringLiteral("CGurup"));

    const QString cari = dataPath + core::files::bound::kCari;
    const QString stok = dataPath + core::files::bound::kStok;
    const QString index = dataPath + core::files::bound::kIndex;
    const QString fatura = dataPath + core::files::bound::kFatura;

    m_form.GurupData->setDatabaseName(cari);
    m_form.CariData->setDatabaseName(cari);
    m_form.CariData->setRecordSource(CustomerQuery::forStoredGroup(m_form.CustomerGroup));

    m_form.CariHarData->setDatabaseName(cari);
    m_form.OzelFiyat->setDatabaseName(cari);
    m_form.StokData->setDatabaseName(stok);
    m_form.StokData->setRecordSource(productListQuery());
    m_form.StokHarData->setDatabaseName(stok);
    m_form.IndexPrimary->setDatabaseName(index);
    m_form.IndexSecondary->setDatabaseName(index);
    m_form.HareketData->setDatabaseName(dataPath + core::files::bound::kTablet);
    m_form.SeriNoData->setDatabaseName(dataPath + core::files::bound::kSeriNo);
    m_form.GunData->setDatabaseName(m_form.HareketData->DatabaseName());
    m_form.Fatura->setDatabaseName(fatura);
    m_form.FatHareket->setDatabaseName(fatura);
    m_form.DataTmp->setDatabaseName(dataPath + core::files::kTemp);
    m_form.DataTmp->setRecordSource(QStringLiteral("Select * From Datam Order By Tarih Asc"));
    m_form.DataMevcut->setDatabaseName(fatura);
    m_form.DataMevcut->setRecordSource(core::tables::kGirenCikan);
    m_form.VadeData->setDatabaseName(cari);
}

void Startup::refreshDataControls()
{
    // The customer list's record-change handling stays quiet from here until the first activation.
    m_form.BusyState = common::busy::kBulkWork;
    // GunData stays bound but closed: it lists one day's journal once a day is picked, and opening the whole
    // journal for it here would cost the start-up a second pass over a million rows.
    for (db::DataControl *control :
         {m_form.StokData, m_form.CariData, m_form.IndexPrimary, m_form.SeriNoData, m_form.OzelFiyat, m_form.GurupData,
          m_form.Fatura, m_form.FatHareket, m_form.DataTmp, m_form.DataMevcut})
        open(*control);
    m_form.HareketData->setRecordSource(core::tables::kDatam);
    if (m_journalCount) {
        const std::optional<db::TableTally> tally = m_journalCount->result();
        m_journalCount.reset();
        // The list takes the count only if the file is still as it was counted; a file that will not open here
        // is left for the list to report.
        try {
            if (tally) {
                const db::Database journal(m_form.HareketData->DatabaseName());
                journal.connection()->offerTally(journal.alias(), core::tables::kDatam, *tally);
            }
        } catch (const std::exception &) {
        }
    }
    open(*m_form.HareketData, false);
}

void Startup::finish()
{
    m_form.DTPicker1->setValue(io::Clock::today());
    step(QStringLiteral("Sayı biçimleri uygulanamadı."), [this] { ApplyNumberFormats(m_form); });
    const QString fixed = setting(QStringLiteral("FrmSize"), QStringLiteral("Sabit"), QStringLiteral("False"));
    step(QStringLiteral("Ayar okunamadı: %1\\FrmSize\\Sabit").arg(m_exe),
         [&] { program().LayoutFixed = vb::CBool(fixed); });

    // The movement lists open with the loaded window and wait, unmoved, for the handlers that re-point them.
    // IndexSecondary was opened by IndexPrimary's record-change handler; VadeData waits for its record source.
    open(*m_form.CariHarData, false);
    open(*m_form.StokHarData, false);
}

} // namespace shell
