// The names of the board's own elements, besides those every bout window has (`BoutElement`):
// the layouts and the board's logic both use these constants.
#pragma once

#include "form/ElementName.h"

namespace vek::BoardElement {

// The fencers: countries, club names, photos, flags (each with its frame) and club logos.
VEK_ELEMENT_NAME(lblLeft_Country);
VEK_ELEMENT_NAME(lblRight_Country);
VEK_ELEMENT_NAME(lblLeftClubName);
VEK_ELEMENT_NAME(lblRightClubName);
VEK_ELEMENT_NAME(imgLeft_Fencer);
VEK_ELEMENT_NAME(imgRight_Fencer);
VEK_ELEMENT_NAME(imgLeft_Flag);
VEK_ELEMENT_NAME(imgRight_Flag);
VEK_ELEMENT_NAME(Shape2);  // the left flag's frame
VEK_ELEMENT_NAME(Shape1);  // the right flag's frame
VEK_ELEMENT_NAME(imgLeft_Club);
VEK_ELEMENT_NAME(imgRight_Club);

// The competition's logo, the speaker, the weapon and the pictures it is chosen from.
VEK_ELEMENT_NAME(imgLogo);
VEK_ELEMENT_NAME(imgSpeaker);
VEK_ELEMENT_NAME(cmdWeapon_Select);
VEK_ELEMENT_NAME(imgFoil);
VEK_ELEMENT_NAME(imgEpee);
VEK_ELEMENT_NAME(imgSaber);

// The bout's format: its period dots, or the team round.
VEK_ELEMENT_NAME(frmFormat);
VEK_ELEMENT_NAME(shpP1Dot);
VEK_ELEMENT_NAME(shpP2Dot);
VEK_ELEMENT_NAME(shpP3Dot);
VEK_ELEMENT_NAME(frmTeamRound);
VEK_ELEMENT_NAME(lblTeamRound);

// The controls on the board.
VEK_ELEMENT_NAME(cboStripNum);
VEK_ELEMENT_NAME(cmdView);
VEK_ELEMENT_NAME(frmSounds);
VEK_ELEMENT_NAME(cmdSound_Config);
VEK_ELEMENT_NAME(sldSound_Volume);

}  // namespace vek::BoardElement
