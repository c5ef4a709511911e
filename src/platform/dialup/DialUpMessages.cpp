/*
 * Gives the fixed Japanese text of fifteen dial-up error codes by a linear search of a small
 * table; zero means no error and has no text.
 */
#include "platform/dialup/DialUpMessages.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<std::int32_t, const char16_t*>, 15> kTexts{{
    {5, u"アクセスが拒否されました。"},
    {6, u"ハンドルが無効です。"},
    {600, u"操作は保留中です。"},
    {603, u"バッファーが小さすぎます。"},
    {621, u"電話帳ファイルを開けません。"},
    {629, u"リモート コンピューターによって接続が切断されました。"},
    {631, u"ユーザーによって接続が切断されました。"},
    {668, u"接続が切断されました。"},
    {676, u"回線が話し中です。"},
    {678, u"相手が応答しません。"},
    {680, u"ダイヤル トーンがありません。"},
    {691, u"ユーザー名またはパスワードが正しくないため、アクセスが拒否されました。"},
    {718, u"PPP の応答を待つ間にタイムアウトしました。"},
    {734, u"PPP リンク制御プロトコルが終了しました。"},
    {777, u"相手のモデムが動作していないため、接続できませんでした。"},
}};

} // namespace

namespace DialUpMessages {

QString text(std::int32_t code)
{
    if (code == 0)
        return {};
    for (const auto& [number, message] : kTexts) {
        if (number == code)
            return QString::fromUtf16(message);
    }
    // Codes outside the table, such as 999, get the general text with the number filled in.
    return QStringLiteral("リモート アクセス エラー %1").arg(code);
}

} // namespace DialUpMessages
