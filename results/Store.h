// The menu's store panel: shows the player's money and closes back to the menu's buttons.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Label.h"
#include "engine/Object.h"

class Store : public eng::Behaviour {
public:
    Store();

    eng::Handle<eng::Object> Menupanel;
    eng::Handle<eng::Label> cashText;

    void start() override;
    void Close();
    // Offered on the panel; earning money by watching an advert is not part of the game yet.
    void VideoForCoins();
};
