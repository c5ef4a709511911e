#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The script of a scripted line: plain UTF-8 text, one statement a line.
//   entry NAME                  a phone-book entry (the rest of the line), in listing order
//   at SECONDS STATE[/ERROR] NAME  from SECONDS on, NAME's connection reports STATE
//                                  (and ERROR, 0 when not given)
//   at SECONDS gone NAME        from SECONDS on, NAME has no active connection
// SECONDS counts from the start of the line and may have up to three decimals.
// A state line may end in byte figures, "rx=BYTES" and "tx=BYTES" (either or
// both): the counters of the connection's interface at that moment. Between
// two such lines of one connection the counters grow evenly; a figure below
// the one before is a counter reset at that moment; a direction not given
// keeps its figure (0 at first) within the connection. A connection has no
// counters until its first line with figures.
// A '#' at the start of a line or after a blank starts a comment.
class DialUpScript {
public:
    struct Event {
        std::int64_t atMs = 0;
        QString name;
        bool gone = false;
        std::int32_t state = 0;
        std::int32_t error = 0;
        std::optional<std::uint64_t> received; // rx=, when given
        std::optional<std::uint64_t> sent;     // tx=, when given
    };

    QStringList entries;
    // In time order; events at the same time in the order of the script.
    std::vector<Event> events;

    // On failure `error` reads "FILE:LINE: what is wrong" (or "FILE: ..." when
    // the file cannot be read).
    static std::optional<DialUpScript> parse(const QByteArray& text, const QString& fileName,
                                             QString& error);
    static std::optional<DialUpScript> load(const QString& path, QString& error);

    // The built-in demonstration: about two minutes in the life of a connection
    // on the entry "デモ回線", with a second entry that stays idle.
    static const char* demoText();
    static DialUpScript demo();
};
