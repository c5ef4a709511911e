/*
 * Plays a desktop event sound through libcanberra, loaded with dlopen at the first play, and falls
 * back to the Qt application beep when the library, a symbol or a context is missing or the play
 * call fails. ready() makes this attempt once and keeps its outcome in m_tried and m_ctx; the
 * destructor frees the context it made.
 */
#include "platform/qt/DesktopSound.h"

#include <QApplication>

#ifdef TESSA_HAVE_CANBERRA
#include <canberra.h>
#include <dlfcn.h>
#endif

DesktopSound::~DesktopSound()
{
#ifdef TESSA_HAVE_CANBERRA
    if (m_ctx)
        m_destroy(m_ctx);
        // The library stays loaded, as a linked one would: the sound drivers it
        // loads keep their state until the process ends.
#endif
}

bool DesktopSound::ready()
{
#ifdef TESSA_HAVE_CANBERRA
    // Only the first call loads; later calls report the kept outcome, so a failed load is never
    // tried again.
    if (m_tried)
        return m_ctx != nullptr;
    m_tried = true;
    void* library = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Create = int (*)(ca_context**);
    const auto create = reinterpret_cast<Create>(::dlsym(library, "ca_context_create"));
    m_play = reinterpret_cast<decltype(m_play)>(::dlsym(library, "ca_context_play"));
    m_destroy = reinterpret_cast<decltype(m_destroy)>(::dlsym(library, "ca_context_destroy"));
    if (!create || !m_play || !m_destroy || create(&m_ctx) != CA_SUCCESS)
        m_ctx = nullptr;
    return m_ctx != nullptr;
#else
    return false;
#endif
}

void DesktopSound::play(int kind)
{
#ifdef TESSA_HAVE_CANBERRA
    if (ready()) {
        const char* id = kind == Warning ? "dialog-warning" : "dialog-information";
        if (m_play(m_ctx, 0, CA_PROP_EVENT_ID, id, nullptr) == CA_SUCCESS)
            return;
    }
#else
    (void)kind;
#endif
    QApplication::beep();
}
