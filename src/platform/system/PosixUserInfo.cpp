/*
 * Looks up the effective user's login name in the password database, falling back to "_".
 */
#include "platform/system/PosixUserInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString PosixUserInfo::loginName() const
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit; 16384 bytes are used then.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_name && *result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    return QStringLiteral("_");
}
