/*
 * Lays out the notice's content areas and a centred OK button that Enter triggers; a click closes
 * the dialog only when beginAnswer returns true.
 */
#include "ui/InfoDialog.h"

#include "common/Twips.h"

#include <QPushButton>

InfoDialog::InfoDialog(SoundService& sound, QWidget* parent)
    : PopupDialog(sound, parent, 3405, 1335), m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    placeContent(Twips::rect(60, 120, 480, 480), Twips::rect(660, 180, 2595, 615));
    m_ok->setGeometry(Twips::rect(1035, 900, 1335, 315));
    m_ok->setAutoDefault(false);
    m_ok->setDefault(true);
    m_ok->setFocus();
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (beginAnswer())
            finish();
    });
}
