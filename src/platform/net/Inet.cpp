/*
 * Runs one FTP upload as a small state machine around a libcurl multi handle. upload checks its
 * input, builds a Transfer, stores it in m_transfer and starts a timer; each tick enters poll,
 * which lets libcurl work without blocking. The static callbacks run inside that work and only
 * queue state numbers in the Transfer, which poll then emits in order. When libcurl has no more
 * running transfer, finish fills m_result, frees the easy handle and emits the closing states.
 */
#include "platform/net/Inet.h"

#include "platform/io/RegularFile.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace net {

namespace {

// Milliseconds between two calls of poll, which does the network work on the event loop's own
// thread.
constexpr int kPollMs = 5;
// Typed long because curl_easy_setopt is variadic and reads a long for numeric options; the
// long(...) casts in upload are there for the same reason.
constexpr long kLowSpeedBytesPerSecond = 1;

// The function-local static makes the global initialisation run once per process, at the first
// upload that gets this far.
void ensureCurl()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(ready);
}

// Turns the first three characters into a number, so "226 Done" gives 2*100 + 2*10 + 6 = 226. Text
// that is too short or does not start with three digits gives 0, which debug takes as "no reply
// code".
int replyCode(const char *data, size_t size)
{
    if (size < 3)
        return 0;
    for (int i = 0; i < 3; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return 0;
    }
    return (data[0] - '0') * 100 + (data[1] - '0') * 10 + (data[2] - '0');
}

} // namespace

// One running upload: the library's handles, the file read, and the states seen inside the library's callbacks,
// which are reported once the library has returned (a handler never runs inside it).
class Inet::Transfer
{
public:
    // Also cleans up a half-built Transfer when upload returns early, hence the null tests. The
    // easy handle has to leave the multi handle before either is freed. The members outlive this
    // body, so callbacks made during the cleanup still find them.
    ~Transfer()
    {
        if (easy && multi)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }

    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    std::unique_ptr<io::RegularFile> file;
    qint64 sent = 0; // bytes of the file handed to the library so far
    std::string url;
    std::string user;
    std::string password;
    QTimer timer;
    // Filled by openSocket and debug, emptied by poll.
    std::vector<int> pending;
    bool greeted = false;
    bool storSent = false;
    int storReply = 0; // the server's final reply to the STOR
    bool done = false;
    CURLcode code = CURLE_OK;

    // Hands libcurl the next block of the file. With 40000 bytes and a 16384-byte buffer the calls
    // return 16384, 16384 and 7232; a further call would want 0 bytes, which libcurl reads as the
    // end. Getting fewer bytes than wanted aborts the transfer instead of ending the upload early.
    static size_t read(char *buffer, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const qint64 wanted = std::min(qint64(size * count), t->file->size() - t->sent);
        const QByteArray got = t->file->read(t->sent, wanted);
        if (got.size() != wanted)
            return CURL_READFUNC_ABORT;
        std::memcpy(buffer, got.constData(), size_t(got.size()));
        t->sent += got.size();
        return size_t(got.size());
    }

    // Runs for each socket libcurl opens, the FTP data connection as well as the control
    // connection, so a listener can see these two states again after icConnected.
    static curl_socket_t openSocket(void *self, curlsocktype, curl_sockaddr *address)
    {
        auto *t = static_cast<Transfer *>(self);
        t->pending.push_back(icHostResolved);
        t->pending.push_back(icConnecting);
        return ::socket(address->family, address->socktype, address->protocol);
    }

    // Watches the control connection: the greeting, the STOR going out and the replies to it. Only the first
    // characters of a line are looked at; nothing is kept or written out.
    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        // The data is not null-terminated, so the size is tested before four characters are taken.
        if (type == CURLINFO_HEADER_OUT && size >= 4 && std::string(data, 4) == "STOR") {
            t->storSent = true;
            t->pending.push_back(icRequesting);
            t->pending.push_back(icRequestSent);
        } else if (type == CURLINFO_HEADER_IN) {
            const int code = replyCode(data, size);
            // Only the first coded line counts as the greeting; later ones are looked at only once
            // the STOR has gone out.
            if (!t->greeted && code) {
                t->greeted = true;
                t->pending.push_back(icConnected);
            } else if (t->storSent && code >= 100 && code < 200) {
                t->pending.push_back(icReceivingResponse);
            } else if (t->storSent && code >= 200 && !t->storReply) {
                // The first final reply after the STOR is kept and later ones cannot replace it.
                // With 150 followed by 226, the 150 queues icReceivingResponse and the 226 is
                // stored here.
                t->storReply = code;
                t->pending.push_back(icResponseReceived);
            }
        }
        return 0;
    }
};

Inet::Inet(QObject *parent) : QObject(parent)
{
}

Inet::~Inet() = default;

QString Inet::serverOf(const QString &typed)
{
    QString server = typed.trimmed();
    if (server.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive))
        server = server.mid(6);
    if (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    // The pattern leaves no room for "@", "/" or "?", so the typed text cannot add a user or a
    // path to the URL that upload builds. The port is captured for the range test below:
    // "srv:70000" matches here but is refused there.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::(\\d{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(server);
    if (!match.hasMatch())
        return {};
    if (match.hasCaptured(1)) {
        const int port = match.captured(1).toInt();
        if (port < 1 || port > 65535)
            return {};
    }
    return server;
}

bool Inet::isPlainName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Letters of other alphabets pass too, which is why upload percent-encodes the names.
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'_' && c != u'-')
            return false;
    }
    return true;
}

void Inet::setTimeouts(int connectSeconds, int lowSpeedSeconds)
{
    // upload copies these values into the handle's options, so a change affects the next transfer,
    // not a running one.
    m_connectSeconds = connectSeconds;
    m_lowSpeedSeconds = lowSpeedSeconds;
}

bool Inet::StillExecuting() const
{
    // A finished Transfer stays in m_transfer until the next upload, so the done flag decides, not
    // the pointer alone.
    return m_transfer && !m_transfer->done;
}

void Inet::report(int state)
{
    m_lastState = state;
    emit StateChanged(state);
}

void Inet::upload(const QString &localFile, const QString &remoteFolder, const QString &remoteName)
{
    m_result = Result{};
    // The error is stored before the state is emitted, so a handler of icError can read it from
    // lastResult.
    auto fail = [this](const QString &why) {
        m_result.error = why;
        report(icError);
    };
    if (StillExecuting())
        return fail(QStringLiteral("Bir aktarım sürüyor."));
    // Frees the finished transfer. From here on a refusal leaves m_transfer null, and
    // StillExecuting is false.
    m_transfer.reset();
    const QString server = serverOf(m_url);
    if (server.isEmpty())
        return fail(QStringLiteral("Ftp sunucusu geçersiz."));
    QString path;
    // Empty levels are skipped, so "/a//b/" gives "a/b/" and a leading slash does not leave the
    // login folder.
    for (const QString &level : remoteFolder.split(u'/', Qt::SkipEmptyParts)) {
        if (!isPlainName(level))
            return fail(QStringLiteral("Ftp klasörü geçersiz."));
        // Encoded as UTF-8 bytes: "ş" becomes "%C5%9F". The result is plain ASCII, so fromLatin1
        // loses nothing.
        path += QString::fromLatin1(QUrl::toPercentEncoding(level)) + u'/';
    }
    if (!isPlainName(remoteName))
        return fail(QStringLiteral("Dosya adı geçersiz."));
    path += QString::fromLatin1(QUrl::toPercentEncoding(remoteName));

    ensureCurl();
    auto t = std::make_unique<Transfer>();
    // A regular file only, without blocking or following a link at its name.
    t->file = std::make_unique<io::RegularFile>(localFile);
    if (!t->file->isOpen())
        return fail(QStringLiteral("Dosya okunamadı: %1").arg(t->file->problem()));
    t->url = (QStringLiteral("ftp://") + server + u'/' + path).toStdString();
    t->user = m_userName.toStdString();
    t->password = m_password.toStdString();
    t->multi = curl_multi_init();
    t->easy = curl_easy_init();
    if (!t->multi || !t->easy)
        return fail(QStringLiteral("Aktarım başlatılamadı."));

    CURL *e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(e, CURLOPT_USERNAME, t->user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, t->password.c_str());
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(t->file->size()));
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Transfer::read);
    // The callbacks get the raw address of the Transfer. It stays valid when the unique_ptr is
    // moved into m_transfer below, because the object itself does not move.
    curl_easy_setopt(e, CURLOPT_READDATA, t.get());
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Transfer::openSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Transfer::debug);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, t.get());
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L); // feeds the debug function only; it writes nothing out
    curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(m_connectSeconds));
    // Limits the wait for a reply to a command, while the low-speed pair below covers a stalled
    // data flow.
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_lowSpeedSeconds));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(m_lowSpeedSeconds));
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_multi_add_handle(t->multi, e);

    connect(&t->timer, &QTimer::timeout, this, &Inet::poll);
    t->timer.start(kPollMs);
    // Must come before report and poll: a handler may ask StillExecuting, and poll returns at once
    // without m_transfer. The direct call to poll starts the work without waiting for the first
    // tick, so a transfer that fails quickly can report its end before upload returns.
    m_transfer = std::move(t);
    report(icResolvingHost);
    poll();
}

void Inet::poll()
{
    Transfer *t = m_transfer.get();
    if (!t || t->done)
        return;
    int running = 0;
    curl_multi_perform(t->multi, &running);
    int left = 0;
    // The result has to be read here, before finish removes the handle from the multi handle.
    while (CURLMsg *message = curl_multi_info_read(t->multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == t->easy) {
            t->code = message->data.result;
            running = 0;
        }
    }
    // The queue is moved out before anything is emitted, so each state is reported once. This
    // happens ahead of finish, so the server's replies come before icDisconnecting.
    const std::vector<int> states = std::exchange(t->pending, {});
    for (const int state : states)
        report(state);
    if (running == 0)
        finish();
}

void Inet::finish()
{
    Transfer *t = m_transfer.get();
    t->timer.stop();
    long response = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response);
    // Without a reply to the STOR, as when the login is refused with 530, libcurl's last response
    // code is used.
    m_result.responseCode = t->storReply ? t->storReply : int(response);
    m_result.stored = t->code == CURLE_OK && (t->storReply == 226 || t->storReply == 250);
    if (!m_result.stored) {
        m_result.error = t->code != CURLE_OK ? QString::fromUtf8(curl_easy_strerror(t->code))
                                             : QStringLiteral("Sunucu yanıtı: %1").arg(m_result.responseCode);
    }
    report(icDisconnecting);
    curl_multi_remove_handle(t->multi, t->easy);
    curl_easy_cleanup(t->easy);
    // Set to null so that the destructor does not free it again; the multi handle is left for the
    // destructor.
    t->easy = nullptr;
    t->file.reset();
    // Set before icDisconnected is emitted, so handlers of the last two states find StillExecuting
    // false, while those of icDisconnecting still find it true.
    t->done = true;
    report(icDisconnected);
    report(m_result.stored ? icResponseCompleted : icError);
}

} // namespace net
