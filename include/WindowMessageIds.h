#pragma once

// The numbers of the window messages the program posts, each defined here once.
// Handlers compare against these names, never against a bare number.

// The login's result to the window held in the login record: second parameter 0
// accepted, -1 refused.
inline constexpr unsigned MsgLoginResult = 0x407;
// The login dialog to itself once the login site has answered.
inline constexpr unsigned MsgSiteAnswered = 0x408;
// Read and close events of the login-site socket, to the login dialog.
inline constexpr unsigned MsgSocketEvent = 0x40E;
// The tray icon's callback.
inline constexpr unsigned MsgTrayIcon = 0x40F;
// The next start-up step, posted to the main window with the message tag as first
// parameter; to the start-up progress window with the stage 0 to 4 instead.
inline constexpr unsigned MsgLoginStep = 0x720;
// A booking result to the booking window: first parameter the message tag, second the
// result code 1 to 6.
inline constexpr unsigned MsgBookingResult = 0x721;
// The application's message hook: after every left-button release and every mouse move.
inline constexpr unsigned MsgLeftButtonUp = 0x723;
inline constexpr unsigned MsgMouseMove = 0x724;
// The agent window to itself: save the next group member's order.
inline constexpr unsigned MsgSaveMemberOrderNext = 0x5F5;
// MsgPluginShortcutLists (9999), the host to an entrust plug-in's window after loading
// it, belongs to the plug-in interface and is defined in PluginInterface.h.
