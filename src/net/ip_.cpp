/*
 * Wraps a SocketService to report the local host name and its addresses as text; failures are
 * shown in message boxes or as the text Err. The constructor starts the socket library at version
 * 1.1 and the destructor cleans it up, and each reports problems in boxes. Get_ip and Enum_ip
 * share localHostName, which reads, cuts and trims the name and records an error text on failure.
 * The raw bytes, not the decoded name, are passed to resolve.
 */
#include "net/ip_.h"

#include "core/MessageRoutines.h"
#include "platform/MessageBoxService.h"
#include "platform/SocketService.h"

#include <QStringList>

namespace {

constexpr std::uint16_t kVersion11 = 257; // major 1 in the low byte, minor 1 in the high
constexpr int kHostNameBuffer = 256;

const QString kErr = QStringLiteral("Err");
const QString kOldVersion = QStringLiteral("Winsock.dll のバージョンが古い可能性があります。");

// Trims blanks only, as the host name may not carry them at either end.
QByteArray trimBlanks(QByteArray s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Only the space character is trimmed; tabs and other blanks stay.
    while (begin < end && s[begin] == ' ')
        ++begin;
    while (end > begin && s[end - 1] == ' ')
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

ip_::ip_(SocketService& sockets, MessageBoxService& boxes) : m_sockets(sockets), m_boxes(boxes)
{
    startUp();
}

void ip_::startUp()
{
    using vx3defmd::ApiMsgBox;
    SocketService::StartupData data;
    if (m_sockets.startup(kVersion11, data) != 0) {
        ApiMsgBox(m_boxes, QStringLiteral("Winsock.dll の反応がありません。"),
                  MessageBoxService::Exclamation);
        ApiMsgBox(m_boxes, QStringLiteral("Winsock.dll が正しく存在していない可能性があります。"),
                  MessageBoxService::Information);
    } else {
        // Example: a version word of 257 gives major 1 and minor 1, which passes the check.
        const int major = data.version & 0xFF;
        const int minor = data.version >> 8;
        if (major < 1 || (major == 1 && minor < 1)) {
            ApiMsgBox(m_boxes,
                      QStringLiteral("Windows-Sockets version ") + QString::number(major) +
                          QLatin1Char('.') + QString::number(minor) +
                          QStringLiteral(" は，winsock.dll でサポートされていません。"),
                      MessageBoxService::Exclamation);
            ApiMsgBox(m_boxes, kOldVersion, MessageBoxService::Information);
        } else if (data.maxSockets >= 1) {
            // Success needs version 1.1 or later and at least one socket; every other path falls
            // through to the final stop box.
            return;
        } else {
            ApiMsgBox(m_boxes,
                      QStringLiteral("IP取得には最低 ") + QStringLiteral("1") +
                          QStringLiteral(" 個のサポートソケットが必要です。"),
                      MessageBoxService::Exclamation);
            ApiMsgBox(m_boxes, kOldVersion, MessageBoxService::Information);
        }
    }
    ApiMsgBox(m_boxes, QStringLiteral("エラーにより初期化に失敗。"), MessageBoxService::Stop);
}

ip_::~ip_()
{
    // Only a non-zero cleanup result raises the two boxes, and the first one shows the code
    // number.
    const int v = m_sockets.cleanup();
    if (v == 0)
        return;
    vx3defmd::ApiMsgBox(m_boxes,
                        QStringLiteral("ソケットエラー：\r\nエラー ") + QString::number(v) +
                            QStringLiteral(" がクリーンアップ中に発生"),
                        MessageBoxService::Exclamation);
    vx3defmd::ApiMsgBox(m_boxes, QStringLiteral("エラーにより終了処理に失敗。"),
                        MessageBoxService::Stop);
}

bool ip_::localHostName(QString& name, QByteArray& raw)
{
    QByteArray buffer;
    if (m_sockets.gethostname(buffer, kHostNameBuffer) != 0) {
        m_lastErrorText = ErrorText(m_sockets.lastError());
        return false;
    }
    m_lastErrorText.clear();
    const qsizetype end = buffer.indexOf('\0');
    // Bytes after the first NUL are dropped before trimming; without a NUL, the whole buffer is
    // used.
    raw = trimBlanks(end < 0 ? buffer : buffer.left(end));
    name = QString::fromLocal8Bit(raw);
    return true;
}

void ip_::Get_ip(QString& GetHostNameBuf, QString& GetipBuf)
{
    QString name;
    QByteArray raw;
    if (!localHostName(name, raw)) {
        // On failure GetipBuf is left unchanged, and the reason is kept in m_lastErrorText.
        GetHostNameBuf = kErr;
        return;
    }
    const auto found = m_sockets.resolve(raw);
    GetHostNameBuf = name;
    GetipBuf = found && !found->isEmpty() ? AddressText(found->first()) : kErr;
}

std::int32_t ip_::Enum_ip(QString& GetHostNameBuf, QString& GetipBuf)
{
    QString name;
    QByteArray raw;
    if (!localHostName(name, raw)) {
        GetHostNameBuf = kErr;
        return 0;
    }
    const auto found = m_sockets.resolve(raw);
    GetHostNameBuf = name;
    if (!found || found->isEmpty()) {
        GetipBuf = kErr;
        return 0;
    }
    QString list;
    for (const QByteArray& address : *found)
        list += AddressText(address) + QLatin1Char(',');
    GetipBuf = list;
    return static_cast<std::int32_t>(found->size());
}

QString ip_::AddressText(const QByteArray& address)
{
    QStringList parts;
    for (const char byte : address)
        parts.append(QString::number(static_cast<unsigned char>(byte)));
    return parts.join(QLatin1Char('.'));
}

QString ip_::ErrorText(int code)
{
    switch (code) {
    case SocketService::Fault:
        return QStringLiteral("取得用文字列変数のサイズが小さいか，有効なアドレスにありません。");
    case SocketService::InProgress:
        return QStringLiteral("ソケットがブロックされたか，現在処理中でビジー状態です。");
    case SocketService::NetworkDown:
        return QStringLiteral("ネットワークに接続できません。");
    case SocketService::NotInitialised:
        return QStringLiteral("未初期化状態。WSAStartupが実行されていません。");
    // Any code not listed above gets this one general text.
    default:
        return QStringLiteral("現在，取得設定外のエラーコード：取得できませんでした。");
    }
}
