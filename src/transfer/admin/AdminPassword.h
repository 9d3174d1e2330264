#pragma once

#include <QString>

namespace transfer {

// The administrator password that guards the switch between normal and salesman mode. It lives in the settings
// store under "Tablet\Aktar\Sifre" as a salted one-way hash; an administrator sets it with TesviraSifre, and
// Tesvira itself never offers to. While none is stored nothing matches, so the mode cannot be switched.
class AdminPassword
{
public:
    // Whether `typed` is the stored password, letter case counting. A plain value found in the store (set by hand)
    // is compared exactly and, once matched, replaced by its hash.
    static bool matches(const QString &typed);
    // Whether any password is stored.
    static bool isSet();

    // What is wrong with a new password typed twice, in the words TesviraSifre prints; empty when it can be stored.
    // A password is exactly ten characters, each a lower-case letter a-z or a digit.
    static QString newPasswordProblem(const QString &first, const QString &second);
    // Stores the hash of a password that newPasswordProblem accepted.
    static void store(const QString &password);

    static constexpr int kLength = 10;
};

} // namespace transfer
