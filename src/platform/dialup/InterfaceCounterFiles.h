#pragma once

#include "platform/DialUpService.h"
#include "platform/files/UniqueFd.h"

#include <QByteArray>

// Reads the byte counters of one network interface from its statistics files
// (/sys/class/net/NAME/statistics/rx_bytes and tx_bytes). The two files stay
// open between reads, each read is one pread at offset 0; they are opened
// again when another interface is asked for, or when the interface they
// belong to has gone (its files then answer ENODEV), so an interface made
// anew under the same name is read from then on and reports its new index.
class InterfaceCounterFiles {
public:
    explicit InterfaceCounterFiles(const QByteArray& root = QByteArrayLiteral("/sys/class/net"));

    // False when the name is no interface name, or its counters cannot be read.
    bool read(const QByteArray& name, LinkCounters& counters);

    // Whether the text is an interface name as the kernel allows it: 1 to 15
    // bytes, no '/', no blank, no control character, not "." or "..".
    static bool validName(const QByteArray& name);
    // A statistics file's text: decimal digits and a line end.
    static bool parseCounter(const char* text, long length, std::uint64_t& value);

private:
    bool open(const QByteArray& name);
    bool readOpen(LinkCounters& counters) const;
    void close();

    QByteArray m_root;
    QByteArray m_name;
    UniqueFd m_received;
    UniqueFd m_sent;
    std::uint32_t m_index = 0;
};
