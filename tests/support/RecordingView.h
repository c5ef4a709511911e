#pragma once

#include "ui/ViewForm.h"

#include <QStringList>
#include <QWidget>
#include <memory>

// A view that records every call the controller makes, as text:
// "Left(s0|s1|s2)", "Right(...)", "Panel(...)", "Resp(...)", "CvIcon", "SaveSub" ...
class RecordingView final : public ViewForm {
public:
    explicit RecordingView(QString name) : m_name(std::move(name)) {}

    void ViewCtrlLeft(const QString& s0, const QString& s1, const QString& s2) override
    {
        record("Left(" + s0 + '|' + s1 + '|' + s2 + ')');
    }
    void ViewCtrlRight(const QString& s3, const QString& s4, const QString& s5) override
    {
        record("Right(" + s3 + '|' + s4 + '|' + s5 + ')');
    }
    void ViewCtrlPanel(const QString& p0, const QString& p1, const QString& p2) override
    {
        record("Panel(" + p0 + '|' + p1 + '|' + p2 + ')');
    }
    void cTmmResponce(const QString& msg) override { record("Resp(" + msg + ')'); }
    void CvIcon() override { record(QStringLiteral("CvIcon")); }
    void LoadSub() override { record(QStringLiteral("LoadSub")); }
    void SaveSub() override { record(QStringLiteral("SaveSub")); }
    QString Name() const override { return m_name; }
    QString Tag() const override { return m_tag; }
    void setTag(const QString& tag) override { m_tag = tag; }
    int comboListIndex() const override { return m_index; }
    void setComboListIndex(int index) override { m_index = index; }
    void Refresh() override { record(QStringLiteral("Refresh")); }
    QWidget* window() override { return &m_window; }

    // The calls since the last take, without the icon copies at the end of each tick.
    QStringList take(bool withIcon = false)
    {
        QStringList out;
        for (const QString& c : calls)
            if (withIcon || c != QStringLiteral("CvIcon"))
                out << c;
        calls.clear();
        return out;
    }

    QStringList calls;
    // Every call ever made, kept by whoever holds it after the view is gone.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();

private:
    void record(const QString& call)
    {
        calls << call;
        *journal << call;
    }

    QString m_name;
    QString m_tag;
    int m_index = -1;
    QWidget m_window;
};
