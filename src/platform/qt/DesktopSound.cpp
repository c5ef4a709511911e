#include "platform/qt/DesktopSound.h"

#include <QApplication>

#ifdef TESSA_HAVE_CANBERRA
#include <canberra.h>
#endif

DesktopSound::DesktopSound()
{
#ifdef TESSA_HAVE_CANBERRA
    if (ca_context_create(&m_ctx) != CA_SUCCESS)
        m_ctx = nullptr;
#endif
}

DesktopSound::~DesktopSound()
{
#ifdef TESSA_HAVE_CANBERRA
    if (m_ctx)
        ca_context_destroy(m_ctx);
#endif
}

void DesktopSound::play(int kind)
{
#ifdef TESSA_HAVE_CANBERRA
    if (m_ctx) {
        const char* id = kind == Warning ? "dialog-warning" : "dialog-information";
        if (ca_context_play(m_ctx, 0, CA_PROP_EVENT_ID, id, nullptr) == CA_SUCCESS)
            return;
    }
#else
    (void)kind;
#endif
    QApplication::beep();
}
