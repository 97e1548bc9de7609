#pragma once

namespace game {

// What the partner bar of the battle screen does when a partner joins: it adds that partner's button.
class PartnerBar {
public:
    virtual ~PartnerBar() = default;
    virtual void addNewPartner(int id) = 0;
};

}  // namespace game
