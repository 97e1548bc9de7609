#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class MainCtrl;

// The collection screen: every weapon, then every passive bonus, then every pickup of the tables,
// numbered on across the three groups, with those the player has not collected marked empty; the
// entry looked at shows its name, its first description and its picture.
class CollectionUI : public engine::Component {
public:
    static constexpr const char* kRow = "Prefabs/Base/Item";

    engine::EntityRef content;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> descText;
    engine::EntityRef weaponFrame;
    engine::Handle<engine::Image> weaponImage;
    int checkId = 0;
    std::vector<int> abiList;
    std::vector<int> passList;
    std::vector<int> propList;

    void OnInit(MainCtrl& mainCtrl);
    void ShowColList(std::vector<int> abilityIds, std::vector<int> passiveIds, std::vector<int> propIds);
    bool isHadAbi(int id) const;
    bool isHadPass(int id) const;
    bool isHadProp(int id) const;
    void checkCab(int index);
    void checkOneAch();
    void Close();
};

}  // namespace game
