#include "OptionsFixture.h"

#include "ui/ViewFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A plain widget that only holds controls together, without a frame.
bool isGroup(const QWidget* w)
{
    return w->metaObject() == &QWidget::staticMetaObject;
}

// The controls a page is made of; the inner parts of a combo box are not.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           dynamic_cast<const ViewFrame*>(w) || isGroup(w);
}

QString nameOf(const QWidget* w)
{
    const QLabel* l = qobject_cast<const QLabel*>(w);
    return w->objectName() + (l ? QStringLiteral(" \"") + l->text() + u'"' : QString());
}

// A push button is drawn smaller than the style would like it; its text fits all the same.
void checkButtonText(const QPushButton* b)
{
    QString text = b->text();
    text.remove(u'&');
    EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(text) + 8, b->width())
        << b->objectName().toStdString();
}

// Checks that every control of a container lies inside it, below the
// caption of a frame, clear of its siblings, and shows its whole text. A
// control hidden now is checked in the state that shows it.
void checkContainer(QWidget* parent)
{
    QList<QWidget*> controls;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && isControl(w) && w->isVisibleTo(parent))
            controls << w;
    }
    const auto* frame = dynamic_cast<const ViewFrame*>(parent);
    const QFontMetrics fm(parent->font());
    QRect inside = parent->rect();
    if (frame)
        inside.adjust(2, fm.height() / 2 + 2, -2, -2);
    const QRect caption = frame && !frame->caption().isEmpty()
                              ? QRect(6, 0, fm.horizontalAdvance(frame->caption()) + 4, fm.height())
                              : QRect();
    if (frame) {
        EXPECT_LE(caption.right(), parent->width() - 4) << frame->caption().toStdString();
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        const std::string name = nameOf(w).toStdString();
        EXPECT_TRUE(inside.contains(w->geometry()))
            << name << " in " << parent->objectName().toStdString();
        EXPECT_FALSE(caption.intersects(w->geometry())) << name;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QRadioButton*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << name;
        }
        if (auto* button = qobject_cast<QPushButton*>(w))
            checkButtonText(button);
        if (!qobject_cast<QPushButton*>(w)) {
            EXPECT_GE(w->height(), w->sizeHint().height() - 4) << name;
        }
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(w->geometry().intersects(controls[j]->geometry()))
                << name << " and " << nameOf(controls[j]).toStdString();
        }
        if (dynamic_cast<ViewFrame*>(w) || isGroup(w))
            checkContainer(w);
    }
}

TEST_F(OptionsFixture, EveryControlFitsItsFrameAndShowsItsWholeText)
{
    fake.user.name = QStringLiteral("abcdefghijklmnop"); // a long login name
    start("[CLOG]\r\nTCloseBL=False\r\nPCloseBL=False\r\n");
    auto d = open();
    d->findChild<QLabel*>("lbl6")->show(); // the number error, shown after a bad click
    for (int i = 0; i < frmOptions::kPages; ++i) {
        d->selectPage(i);
        QWidget* page = d->findChild<QWidget*>(QStringLiteral("picOptions%1").arg(i));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(d->rect().contains(page->geometry())) << i;
        SCOPED_TRACE(i);
        checkContainer(page);
    }
    // The volume page in each shape of plan, the closing day shown, and its windows.
    d->selectPage(frmOptions::kVolumePage);
    QWidget* volume =
        d->findChild<QWidget*>(QStringLiteral("picOptions%1").arg(frmOptions::kVolumePage));
    click(*d, "chkVolClose");
    auto* shape = find<QComboBox>(*d, "cmbVolShape");
    for (int i = 0; i < shape->count(); ++i) {
        SCOPED_TRACE(shape->itemText(i).toStdString());
        shape->setCurrentIndex(i);
        emit shape->activated(i);
        checkContainer(volume);
    }
    checkContainer(d->findChild<QWidget*>("frmVolLinks"));
    checkContainer(d->findChild<QWidget*>("frmVolEntries"));
    for (const char* name :
         {"cmbOptions", "cmdArrow0", "cmdArrow1", "cmdOK", "cmdCancel", "cmdApply"}) {
        QWidget* w = d->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(d->rect().contains(w->geometry())) << name;
        if (auto* button = qobject_cast<QPushButton*>(w))
            checkButtonText(button);
        EXPECT_FALSE(w->geometry().intersects(d->findChild<QWidget*>("picOptions0")->geometry()))
            << name;
    }
}

} // namespace
