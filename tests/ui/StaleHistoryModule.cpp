// A tessa-history.so of another build, as a former installation may leave it
// behind: from before the interface id, or, with TESSA_STALE_ID, with the id
// of another build. The program must refuse it without calling its window.
#include <cstdio>
#include <cstdlib>

extern "C" void tessa_history_show(const void*)
{
    std::fputs("a stale tessa-history.so was called\n", stderr);
    std::abort();
}

#ifdef TESSA_STALE_ID
extern "C" const char* tessa_history_interface()
{
    return TESSA_STALE_ID;
}
#endif
