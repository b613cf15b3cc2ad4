// An element's name as a constant whose identifier is the name itself: `lblMins` stands for
// "lblMins", so the layouts and the logic that share it cannot spell it two ways.
#pragma once

#define VEK_ELEMENT_NAME(name) inline constexpr char name[] = #name
