#pragma once

#include <QString>

// Facts about the user who runs the program.
class UserInfo {
public:
    virtual ~UserInfo() = default;
    // The account name, or "_" when it cannot be told.
    virtual QString loginName() const = 0;
};
