// The sizes of the menu pictures and where the menus place their controls:
// the pictures are drawn to these sizes, and the text checks measure the
// captions and labels against the room these leave them.
#pragma once

namespace contentgen::layout {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The main menu's five big buttons: four frames side by side.
constexpr int kBigButtonWidth = 256;
constexpr int kBigButtonHeight = 64;
constexpr int kBigButtonPadding = 16;  // clear face on either side of a caption

// The dialog button (drawn with the shared dialog pictures).
constexpr int kButtonWidth = 144;
constexpr int kButtonHeight = 40;
constexpr int kButtonPadding = 8;

// The options page's size arrows: four frames side by side.
constexpr int kArrowWidth = 44;
constexpr int kArrowHeight = 44;

// Check boxes and radio buttons: five square frames side by side.
constexpr int kCheckSize = 28;
constexpr int kCheckFrames = 5;
constexpr int kCheckCaptionGap = 5;  // the controls draw a caption 5 pixels right of the box

// The options page's volume bars: track, a thumb of two frames one above the
// other, and arrows of four columns, each with the left arrow above the right.
constexpr int kHTrackWidth = 320;
constexpr int kHTrackHeight = 24;
constexpr int kHThumbWidth = 28;
constexpr int kHArrowSize = 24;

// The profile list's bar: track, a thumb of two frames side by side, and
// arrows of four columns, each with the up arrow above the down arrow.
constexpr int kVTrackWidth = 24;
constexpr int kVTrackHeight = 240;
constexpr int kVThumbHeight = 32;
constexpr int kVArrowSize = 24;

// The name box and the profile list.
constexpr int kTextBoxWidth = 240;
constexpr int kTextBoxHeight = 36;
constexpr int kTextBoxMargin = 3;
constexpr int kListBoxWidth = 280;
constexpr int kListBoxHeight = 270;
constexpr int kListBoxMargin = 3;

// The dialog pages and their controls' places (left edges).
constexpr int kOptionsWidth = 530;
constexpr int kNewProfileWidth = 520;
constexpr int kProfileSelectWidth = 420;
constexpr int kPageMargin = 10;  // room kept from a page's right edge

// The level's screens. Labels are 200 wide.
constexpr int kLabelWidth = 200;
// The HUD's labels along the top: takings, goal and expert target.
constexpr int kHudTakingsX = 180;
constexpr int kHudGoalX = 650;
constexpr int kHudExpertX = 820;
// The result page (500 wide): row captions, their values, the goal value.
constexpr int kResultPageWidth = 500;
constexpr int kResultCaptionX = 30;
constexpr int kResultValueX = 390;
constexpr int kResultGoalX = 370;
// The failure text: 420 wide, wrapped, from y 370 to the OK button at 490.
constexpr int kFailureTextWidth = 420;
constexpr int kFailureTextHeight = 490 - 370;
// The message box's text (the box is 500 wide) and the lines it shows.
constexpr int kMessageTextWidth = 440;
constexpr int kMessageTextLines = 3;
// The mission map's start label.
constexpr int kMapStartX = 885;
// The high-score page (500 wide): the columns and the title.
constexpr int kScorePageWidth = 500;
constexpr int kScoreNameX = 60;
constexpr int kScoreLevelX = 270;
constexpr int kScoreScoreX = 370;
constexpr int kScoreTitleX = 130;
// The largest sum a label is checked with (takings, goal, money).
constexpr int kLargestSum = 9999;

// The most characters a profile name has.
constexpr int kNameLength = 6;

}  // namespace contentgen::layout
