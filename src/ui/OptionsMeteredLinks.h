#pragma once

#include "platform/DialUpService.h"

#include <QObject>
#include <vector>

struct OptionsContext;
class OptionsBuild;
class QCheckBox;
class QDialog;
class QLabel;
class QListWidget;
class QWidget;

// The metered links of the volume page: a button that opens a small window
// with the switch "count what NetworkManager judges metered" and NetworkManager's
// Wi-Fi and Ethernet profiles, a box each, for the links it does not judge so.
// (The page has no room left for a list.) The window's OK keeps the choice
// on the page and enables Apply; OK or Apply of the dialog stores it and hands
// it to the dial-up layer. Without NetworkManager the list says so and takes
// no clicks; profiles chosen before stay listed, ticked, under their id.
// Owned by the widget it is built into.
class OptionsMeteredLinks : public QObject {
    Q_OBJECT
public:
    OptionsMeteredLinks(OptionsContext& context, const OptionsBuild& build, QWidget* parent,
                        int left, int top);

    void LoadOptions();
    void ApplyOptions();

signals:
    void changed(); // enables Apply

private:
    void build(const OptionsBuild& b, QWidget* parent);
    void showWindow();
    void takeWindow();

    OptionsContext& m_context;
    // The choice as the page holds it until OK or Apply.
    bool m_follow = true;
    std::vector<LinkProfile> m_links;
    QDialog* m_window = nullptr;
    QCheckBox* m_chkVolNm = nullptr;
    QListWidget* m_lstVolLinks = nullptr;
    QLabel* m_lblVolLinks = nullptr;
};
