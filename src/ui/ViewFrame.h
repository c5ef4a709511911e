#pragma once

#include <QString>
#include <QWidget>

// A group frame: an etched rectangle whose top line runs through the middle
// of the caption. The line sits there also without a caption, so children
// placed below it keep their places whatever the caption says.
class ViewFrame : public QWidget {
public:
    ViewFrame(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
              const QFont& font);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
