#pragma once

#include "ui/frmHistory.h"

#include <array>
#include <cstddef>
#include <string_view>

// What the program and tessa-history.so must agree on before one calls the
// other. The module exports its interface id as tessa_history_interface; the
// program calls tessa_history_show only when that id is its own, so that a
// module a former installation left behind is refused instead of being handed
// a Context of another layout. Both sides compile the id from this header: it
// names the version (the module takes the rest of Tessa from the program),
// the sizes of what the call hands over, and a revision for a change of the
// call the sizes do not show.
namespace HistoryModuleInterface {

// The module's entries.
using InterfaceFunction = const char* (*)();
using ShowFunction = void (*)(const frmHistory::Context*);
inline constexpr char kInterfaceSymbol[] = "tessa_history_interface";
inline constexpr char kShowSymbol[] = "tessa_history_show";

// Raised whenever the entries above change.
inline constexpr std::size_t kRevision = 1;

namespace detail {

inline constexpr std::string_view kName = "org.tessaline.Tessa.HistoryModule/" TESSA_VERSION;

constexpr std::size_t digits(std::size_t n)
{
    return n < 10 ? 1 : 1 + digits(n / 10);
}

// kName, then each number after a '/'; null-terminated.
template <std::size_t... Numbers> constexpr auto idWith()
{
    std::array<char, kName.size() + ((1 + digits(Numbers)) + ...) + 1> id{};
    std::size_t at = 0;
    for (char c : kName)
        id[at++] = c;
    for (std::size_t n : {Numbers...}) {
        id[at++] = '/';
        at += digits(n);
        std::size_t end = at;
        do {
            id[--end] = char('0' + n % 10);
            n /= 10;
        } while (n > 0);
    }
    return id;
}

} // namespace detail

inline constexpr auto kId =
    detail::idWith<kRevision, sizeof(frmHistory::Context), sizeof(HistorySettings)>();

} // namespace HistoryModuleInterface
