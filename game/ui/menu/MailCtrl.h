#pragma once

#include <string>

#include "engine/core/EntityRef.h"
#include "game/frame/Singleton.h"
#include "game/net/ApiReplies.h"

namespace game {

class MailUI;

// Talks to the server's mail routes and keeps the profile's mail list in step with it. Gold from
// mail is only what a reply reports as granted: a second take of the same mail (a double tap, or
// another device first) is granted nothing by the server, so nothing is added twice. A refused or
// lost request changes neither the profile nor the screen and tells the player why.
class MailCtrl : public Singleton<MailCtrl> {
public:
    engine::Handle<MailUI> mailUI;

    void GetMailList();
    // Opens the mail screen, or keeps the one already open.
    void CreateMailUI();
    void GetReward(const std::string& id);
    void AllGet();
    void AllDelect();

private:
    // Adds the reply's gold to the profile, refreshing the gold shown once per gold record.
    static void applyRewards(const RewardReply& reply);
    void redrawFromProfile();
};

}  // namespace game
