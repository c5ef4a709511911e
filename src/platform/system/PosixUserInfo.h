/*
 * Declares a UserInfo that answers loginName from the POSIX user database.
 */
#pragma once

#include "platform/UserInfo.h"

class PosixUserInfo final : public UserInfo {
public:
    QString loginName() const override;
};
