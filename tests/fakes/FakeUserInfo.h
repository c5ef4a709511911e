/*
 * Answers the login name with whatever the test sets in name.
 */
#pragma once

#include "platform/UserInfo.h"

class FakeUserInfo final : public UserInfo {
public:
    QString loginName() const override { return name; }
    QString name = QStringLiteral("taro");
};
