#include "transfer/admin/AdminPassword.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

// TesviraSifre: sets the administrator password that lets Tesvira switch between normal and salesman mode. It asks
// twice, without echo on a terminal, and stores only the hash. Exit status 0 when stored, 1 when refused, 2 when
// no answer could be read.
namespace {

termios g_saved{};
bool g_echoOff = false;

void restoreEcho()
{
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        g_echoOff = false;
    }
}

// An interrupt while echo is off must not leave the terminal silent.
void onInterrupt(int signal)
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    _exit(128 + signal);
}

bool readHidden(const char *prompt, QString &answer)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &g_saved) == 0) {
        termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        g_echoOff = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    std::string line;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(char(c));
    restoreEcho();
    if (c == EOF && line.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    answer = QString::fromStdString(line);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    std::signal(SIGHUP, onInterrupt);
    std::fputs("Tesvira yönetici şifresi: 10 karakter, küçük harf (a-z) ve rakam.\n", stderr);
    QString first;
    QString second;
    if (!readHidden("Yeni şifre: ", first) || !readHidden("Yeni şifre (tekrar): ", second)) {
        std::fputs("Şifre okunamadı; değiştirilmedi.\n", stderr);
        return 2;
    }
    const QString problem = transfer::AdminPassword::newPasswordProblem(first, second);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s Şifre değiştirilmedi.\n", problem.toUtf8().constData());
        return 1;
    }
    try {
        transfer::AdminPassword::store(first);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Şifre kaydedilemedi: %s\n", error.what());
        return 1;
    }
    std::fputs("Şifre kaydedildi.\n", stderr);
    return 0;
}
