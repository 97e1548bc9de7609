#pragma once

namespace game {

// The controller of everything outside a battle. The entry component calls OnInit once the login
// reply filled the profile, and again each time the menu scene is loaded after a battle.
class MainCtrl {
public:
    static MainCtrl& Instance();
    // Plays the menu music and opens the menus.
    void OnInit();

private:
    MainCtrl() = default;
};

}  // namespace game
