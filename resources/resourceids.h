#pragma once

// Every bitmap and raw-data resource of Torvane, found by its number. A highlighted
// (or pressed) picture always has the number of its normal picture plus 1.
namespace ResourceId {
enum : int {
    BrowseNormal = 101,
    BrowseHighlighted = 102,
    PlayNormal = 104,
    PlayHighlighted = 105,
    StopNormal = 106,
    StopHighlighted = 107,
    CloseNormal = 108,
    CloseHighlighted = 109,
    InstructionsGerman = 110,
    InstructionsEnglish = 111,
    SpeakerOnNormal = 112,
    SpeakerOnHighlighted = 113,
    SpeakerOffNormal = 114,
    SpeakerOffHighlighted = 115,
    SizeToCompactNormal = 116,
    SizeToCompactPressed = 117,
    SizeToStandardNormal = 118,
    SizeToStandardPressed = 119,
    ClientMode = 120,
    ClientModeHighlighted = 121,
    ServerMode = 122,
    ServerModeHighlighted = 123,

    ChooserSkin = 130,
    ServerSkin = 131,
    ClientSkin = 132,

    CornerUL = 140,
    CornerUR = 141,
    CornerLL = 142,
    CornerLR = 143,

    IPerfExecutable = 902,
    ResultSound = 903,
    IPerfLicense = 904,
};
} // namespace ResourceId
