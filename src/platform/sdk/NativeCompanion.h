#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace tl {

class ToastQueue;

// One argument of a native call: a text, a whole number or a yes/no.
using NativeArg = std::variant<std::string, std::int64_t, bool>;

// A call made to the companion, or an answer it sent, as the record keeps it: the method (or
// answer) name and its arguments printed as text.
struct NativeCall {
    std::string method;
    std::vector<std::string> args;
    bool answer = false;  // an answer the companion sent back, not a call it received
};

// An open alert as the player sees it.
struct NativeAlert {
    std::string title, message, yes, no;
    bool field = false;  // with a text field (a promo code)
    std::string typed;
};

// The desktop companion that stands in for the maker's native phone library. It takes the
// same calls by the same method names and argument lists, and answers the same way: a named
// message with one text for the object it was told at "Initilize", delivered on the game
// thread (NativeMessages). What a phone would show natively the game draws itself, above
// every other canvas: toasts one at a time, the loading indicator, alert dialogs with their
// two buttons (and a text field for codes). The web page opens in the system browser (https
// only) and sharing copies the text to the clipboard with a toast (DesktopShell).
//
// Every call and answer is recorded, so headless runs and tests can see what was asked.
class NativeCompanion {
public:
    static constexpr const char* kClassName = "com.velmora.nativefunctionalities.MainActivity";

    // The objects it draws, by name (the automation driver finds and clicks them).
    static constexpr const char* kViewName = "NativeCompanion";
    static constexpr const char* kToastName = "NativeToast";
    static constexpr const char* kToastTextName = "NativeToastText";
    static constexpr const char* kLoadingName = "NativeLoading";
    static constexpr const char* kDialogName = "NativeAlert";
    static constexpr const char* kDialogTitleName = "NativeAlertTitle";
    static constexpr const char* kDialogMessageName = "NativeAlertMessage";
    static constexpr const char* kDialogFieldName = "NativeAlertField";
    static constexpr const char* kYesButtonName = "NativeAlertYes";
    static constexpr const char* kNoButtonName = "NativeAlertNo";

    // The toast shown after a share put the text on the clipboard.
    static constexpr const char* kCopiedText = "Link copied to the clipboard";

    // Runs one native method. Answers true when the method ran; "isAppInstalled" answers
    // whether the app is there (on a desktop it never is). An unknown method, or arguments
    // that do not fit it, is logged and answers false.
    static bool Call(const std::string& method, const std::vector<NativeArg>& args = {});

    // The calls and answers since the last Take, oldest first.
    static std::vector<NativeCall> TakeRecord();

    // What shows now (tests and the automation driver).
    static const ToastQueue& Toasts();
    static bool LoadingShown();
    static bool DialogOpen();
    static const NativeAlert& Dialog();  // empty when none is open
    // The page "showWebView" preloaded, if it was an https address.
    static const std::string& PreloadedPage();
    // The object the answers go to ("Initilize").
    static const std::string& Receiver();

    // The player's own moves on an open dialog: typing into its field, pressing a button.
    // Both do nothing when no dialog is open (pressing "no" on a dialog without that button
    // closes it too, as the phone's back key would).
    static void TypeIntoDialog(const std::string& text);
    static void EraseInDialog();
    static void PressDialogButton(bool yes);

    // Where the companion's own words (kCopiedText) are put in the player's language; without
    // one they stay as written.
    static void SetTextLookup(std::function<std::string(const std::string& key)> lookup);

    // Lets real seconds pass for the toasts (the drawn view does this every frame).
    static void AdvanceToasts(float seconds);

    // Forgets every toast, dialog, record and receiver, and removes the drawn view (tests).
    static void Reset();
};

}  // namespace tl
