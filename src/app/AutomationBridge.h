#pragma once

namespace tl {

class AutomationDriver;

// The native companion's automation commands:
//   {"cmd":"toasts"}   the companion's calls and answers since the last time ("calls": method,
//                      args, answer), and what shows now: "toast" (text or null), "dialog"
//                      (title, message, yes, no, field, typed; or null), "loading"
//   {"cmd":"dialog","type":"abc"} / {"cmd":"dialog","press":"yes"|"no"}
//                      types into the open dialog's field, presses one of its buttons as the
//                      player would (a click on "NativeAlertYes" or "NativeAlertNo" does too)
//   {"cmd":"native","method":"showMessage","args":["Hello"]}
//                      a call to the companion as the bridge makes it (texts, whole numbers,
//                      true/false); answers "result"
void RegisterBridgeAutomation(AutomationDriver& driver);

}  // namespace tl
