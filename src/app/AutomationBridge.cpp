/*
 * Lets an automation client watch and work the native companion: it can ask what the companion did
 * and shows, act on the open dialog, or make a call directly. The handlers keep no state of their
 * own; they read and change NativeCompanion's. A bad request is refused by throwing Refused, which
 * the driver's Handle turns into an error answer.
 */
#include "app/AutomationBridge.h"

#include "app/AutomationDriver.h"
#include "platform/sdk/NativeCompanion.h"
#include "platform/sdk/ToastQueue.h"

namespace tl {

namespace {

using Json = AutomationDriver::Json;
using Refused = AutomationDriver::Refused;

}  // namespace

// The dialog handler captures the driver by reference because a button press has to run a frame;
// the driver stores the handler itself, so the reference lasts as long as it is needed.
void RegisterBridgeAutomation(AutomationDriver& driver) {
    driver.AddCommand("toasts", [](const Json&, Json& a) {
        Json calls = Json::array();
        for (const NativeCall& c : NativeCompanion::TakeRecord()) {
            calls.push_back({{"method", c.method}, {"args", c.args}, {"answer", c.answer}});
        }
        a["calls"] = calls;
        const auto& toast = NativeCompanion::Toasts().shown();
        // With no toast showing, the text and the remaining seconds are both null, so a client can
        // tell "nothing shown" from an empty text.
        a["toast"] = toast ? Json(*toast) : Json(nullptr);
        a["toastSeconds"] = toast ? Json(NativeCompanion::Toasts().remaining()) : Json(nullptr);
        a["waiting"] = NativeCompanion::Toasts().waiting();
        a["loading"] = NativeCompanion::LoadingShown();
        if (NativeCompanion::DialogOpen()) {
            const NativeAlert& d = NativeCompanion::Dialog();
            a["dialog"] = {{"title", d.title}, {"message", d.message}, {"yes", d.yes},
                           {"no", d.no},       {"field", d.field},     {"typed", d.typed}};
        } else {
            a["dialog"] = nullptr;
        }
    });

    driver.AddCommand("dialog", [&driver](const Json& r, Json& a) {
        if (!NativeCompanion::DialogOpen()) throw Refused("no dialog is open");
        // Typing comes before pressing, so one request such as {"type":"abc","press":"yes"} fills
        // the field and then confirms it.
        if (r.contains("type")) NativeCompanion::TypeIntoDialog(AutomationDriver::RequireString(r, "type"));
        if (r.contains("press")) {
            const std::string press = AutomationDriver::RequireString(r, "press");
            if (press != "yes" && press != "no") throw Refused("\"press\" must be \"yes\" or \"no\"");
            NativeCompanion::PressDialogButton(press == "yes");
            // The answer reaches the game at the start of the next frame.
            driver.Step(1);
        }
        // Read after the frame, so a dialog that the game opens in response to the press also
        // counts as open.
        a["open"] = NativeCompanion::DialogOpen();
    });

    driver.AddCommand("native", [](const Json& r, Json& a) {
        const std::string method = AutomationDriver::RequireString(r, "method");
        std::vector<NativeArg> args;
        if (r.contains("args")) {
            const Json& list = r["args"];
            if (!list.is_array()) throw Refused("\"args\" must be an array");
            for (const Json& v : list) {
                // The JSON type picks the native type: "5" stays a text, 5 becomes a 64-bit
                // integer, and 1.5, null or a nested value is refused before any call is made.
                if (v.is_string()) {
                    args.emplace_back(v.get<std::string>());
                } else if (v.is_boolean()) {
                    args.emplace_back(v.get<bool>());
                } else if (v.is_number_integer()) {
                    args.emplace_back(v.get<std::int64_t>());
                } else {
                    throw Refused("native arguments are texts, whole numbers or true/false");
                }
            }
        }
        a["result"] = NativeCompanion::Call(method, args);
    });
}

}  // namespace tl
