#pragma once

#include <QString>

class QWidget;

// What both views offer the controller. An empty text leaves a label as it is;
// a single blank " " clears it.
class ViewForm {
public:
    virtual ~ViewForm() = default;

    virtual void ViewCtrlLeft(const QString& s0 = {}, const QString& s1 = {},
                              const QString& s2 = {}) = 0;
    virtual void ViewCtrlRight(const QString& s3 = {}, const QString& s4 = {},
                               const QString& s5 = {}) = 0;
    virtual void ViewCtrlPanel(const QString& p0 = {}, const QString& p1 = {},
                               const QString& p2 = {}) = 0;
    // The data volume for the normal view's charge frame (this connection's
    // received and sent bytes, the month's, and what is left of the allowance,
    // empty without one); kept and shown while the frame shows volume. The
    // easy view shows no volume.
    virtual void ViewCtrlVolume(const QString& received, const QString& sent, const QString& month,
                                const QString& left)
    {
        (void)received, (void)sent, (void)month, (void)left;
    }
    virtual void cTmmResponce(const QString& MsgString) = 0;
    virtual void CvIcon() = 0;
    virtual void LoadSub() = 0;
    virtual void SaveSub() = 0;

    virtual QString Name() const = 0; // "frmNMain" or "frmEMain"
    virtual QString Tag() const = 0;  // "xx" while the options or version window is open
    virtual void setTag(const QString& tag) = 0;
    virtual int comboListIndex() const = 0; // -1: nothing selected
    virtual void setComboListIndex(int index) = 0;
    virtual void Refresh() = 0;
    // The view's window: visibility, topmost, keep-on-screen, owner of the menus.
    virtual QWidget* window() = 0;
};
