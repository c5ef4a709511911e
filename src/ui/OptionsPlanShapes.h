#pragma once

#include "accounting/Plan.h"
#include "accounting/PlanCheck.h"

#include <QObject>
#include <array>

class OptionsBuild;
class OptionsTextBox;
class QCheckBox;
class QRadioButton;
class QWidget;

// The boxes of the plan page that only some shapes of plan have: the frame
// of price steps and the frame of a prepaid span, which stand where the
// monthly plan's frame stands and show in its place, and the rolling limit
// below them, which every shape has. Owned by the widget it is built into.
class OptionsPlanShapes : public QObject {
    Q_OBJECT
public:
    // The places of the page's shape list.
    enum Shape { kMonthly, kSteps, kPrepaid };

    // monthly is the monthly plan's frame, at left, top, width, height of parent.
    OptionsPlanShapes(const OptionsBuild& build, QWidget* parent, QWidget* monthly, int left,
                      int top, int width, int height);

    static int shapeOf(const Plan& plan);
    void show(const Plan& plan);
    // The shape's part of the boxes into plan: its steps, span and price
    // (a prepaid one's), and the rolling limit.
    void take(Plan& plan, int shape) const;
    // Shows the shape's frame; a prepaid span without a start starts today.
    void showShape(int shape, DateTime today);
    // The box a refusal of this part points at; nullptr for a part not here.
    QWidget* boxAt(PlanCheck::Part part) const;

signals:
    void changed(); // enables Apply

private:
    std::array<QWidget*, 3> m_frames{};
    std::array<OptionsTextBox*, Plan::kMaxSteps> m_txtVolStepGB{};
    std::array<OptionsTextBox*, Plan::kMaxSteps> m_txtVolStepYen{};
    OptionsTextBox* m_txtVolStart = nullptr;
    std::array<QRadioButton*, 2> m_optVolEnd{}; // after days, on a date
    OptionsTextBox* m_txtVolDays = nullptr;
    OptionsTextBox* m_txtVolUntil = nullptr;
    OptionsTextBox* m_txtVolPrepaidPrice = nullptr;
    OptionsTextBox* m_txtVolRollDays = nullptr;
    OptionsTextBox* m_txtVolRollGB = nullptr;
    QCheckBox* m_chkVolRollToday = nullptr;
};
