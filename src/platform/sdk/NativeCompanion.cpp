/*
 * Runs calls given by method name against one process-wide state of toasts, a loading card, one
 * alert and a preloaded page; reminders and copied texts are passed on to other classes. Call
 * records the request, matches its name and argument types, changes the state and has Changed
 * redraw the canvas, which is made once there is something to show. The canvas's Update advances
 * the toasts and feeds key presses to an alert's field. Pressing an alert button closes it and
 * sends the answer to the receiver, which an earlier Call must have named.
 */
#include "platform/sdk/NativeCompanion.h"

#include <cctype>
#include <utility>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/UrlOpener.h"
#include "platform/sdk/DesktopReminders.h"
#include "platform/sdk/DesktopShell.h"
#include "platform/sdk/NativeMessages.h"
#include "platform/sdk/ToastQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace tl {

namespace {

// Above every canvas of the game, the save notice included: a phone draws these over the app.
constexpr int kSortingOrder = 32500;
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kLightDim{0.0f, 0.0f, 0.0f, 0.3f};
constexpr Color kToastBack{0.13f, 0.13f, 0.14f, 0.92f};
constexpr Color kSheet{0.97f, 0.97f, 0.98f, 1.0f};
constexpr Color kInk{0.13f, 0.14f, 0.16f, 1.0f};
constexpr Color kSoftInk{0.33f, 0.35f, 0.39f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kAccent{0.0f, 0.47f, 0.84f, 1.0f};
constexpr Color kField{0.91f, 0.92f, 0.94f, 1.0f};
constexpr float kSpinDegreesPerSecond = 300.0f;

// Assigning a fresh one closes the alert and clears its texts and typed characters in a single
// step.
struct OpenAlert : NativeAlert {
    bool open = false;
};

class CompanionView;

// Both the drawn view and the static methods work on this. The view may not exist, so it is
// fetched with get() and tested before use.
struct State {
    std::string receiver;
    ToastQueue toasts;
    bool loading = false;
    std::string loadingTitle, loadingMessage;
    OpenAlert dialog;
    std::string preloaded;
    std::vector<NativeCall> record;
    Ref<CompanionView> view;
    std::function<std::string(const std::string&)> lookup;
};

State& S() {
    static State s;
    return s;
}

std::string Print(const NativeArg& a) {
    if (const auto* s = std::get_if<std::string>(&a)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&a)) return std::to_string(*i);
    // The two tests above leave only a bool; an argument of a further kind would make std::get
    // throw here.
    return std::get<bool>(a) ? "True" : "False";
}

Text* Label(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size, int fontSize, Color color) {
    auto* t = UiFactory::CreateText(name, parent, "", position, size, fontSize)->GetComponent<Text>();
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // Labels take no touches, so they never cover the box they are drawn on.
    t->raycastTarget = false;
    return t;
}

// A text that may be longer than its box (another language, a long toast) shrinks to fit it.
void FitInBox(Text* t, int smallest) {
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = smallest;
    // The present font size becomes the upper limit, so it has to be set before this is called.
    t->resizeTextMaxSize = t->fontSize;
}

Image* Box(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size, Color color, bool blocks) {
    auto* i = UiFactory::CreateImage(name, parent, position, size)->GetComponent<Image>();
    i->color = color;
    i->raycastTarget = blocks;
    return i;
}

// The drawn side of the companion: one canvas that survives scene loads, made when first
// needed, showing whatever the companion's state says.
class CompanionView : public Component {
public:
    static CompanionView* Ensure() {
        if (CompanionView* live = S().view.get()) return live;
        CompanionView* view = nullptr;
        {
            Engine::Batch batch;
            GameObject* root = UiFactory::CreateCanvas(NativeCompanion::kViewName, kSortingOrder, {1920.0f, 1080.0f}, 1.0f);
            view = root->AddComponent<CompanionView>();
            view->Build(root);
        }
        DontDestroyOnLoad(view->gameObject());
        S().view = view;
        // Refresh writes through the pointers that Build fills, so it can only run after it.
        view->Refresh();
        return view;
    }

    void Update() override {
        const float dt = Time::unscaledDeltaTime();
        NativeCompanion::AdvanceToasts(dt);
        // At 60 frames a second this is a turn of 5 degrees a frame.
        if (spinner_ && S().loading) spinner_->transform().Rotate({0.0f, 0.0f, -kSpinDegreesPerSecond * dt});
        // Without a field the keyboard is not read, so Return does not answer a plain alert.
        if (S().dialog.open && S().dialog.field) ReadTyping();
    }

    // Copies the whole state onto the widgets every time, so a change of state needs nothing more
    // than a call to Changed.
    void Refresh() {
        const State& s = S();
        toast_->SetActive(s.toasts.shown().has_value());
        if (s.toasts.shown()) {
            toastText_->text = *s.toasts.shown();
            // The pill fits its text, as a phone's does.
            const float width = std::min(1500.0f, 120.0f + 19.0f * static_cast<float>(s.toasts.shown()->size()));
            // A text of 10 bytes gives a pill 310 wide with a label of 250. From 73 bytes on the
            // width stays at 1500 and the letters shrink instead.
            RectTransform::Of(toast_)->SetSizeDelta({width, 96.0f});
            RectTransform::Of(toastText_->gameObject())->SetSizeDelta({width - 60.0f, 80.0f});
        }
        loading_->SetActive(s.loading);
        loadingTitle_->text = s.loadingTitle;
        loadingMessage_->text = s.loadingMessage;

        const OpenAlert& d = s.dialog;
        dialog_->SetActive(d.open);
        title_->text = d.title;
        message_->text = d.message;
        field_->SetActive(d.field);
        // The bar is a drawn cursor only; it is not part of what was typed.
        fieldText_->text = d.typed + "|";
        // An empty caption is how a caller leaves a button out.
        yes_->SetActive(!d.yes.empty());
        no_->SetActive(!d.no.empty());
        yesLabel_->text = d.yes;
        noLabel_->text = d.no;
        // One button sits in the middle; two share the row, the answer on the right.
        RectTransform::Of(yes_)->SetAnchoredPosition({d.no.empty() ? 0.0f : 215.0f, -190.0f});
        // With both shown, the centres at 215 and -215 and a width of 380 leave a gap of 50
        // between the buttons.
        RectTransform::Of(no_)->SetAnchoredPosition({d.yes.empty() ? 0.0f : -215.0f, -190.0f});
    }

private:
    void Build(GameObject* root) {
        // The toast: a dark pill near the bottom edge; it takes no touches.
        toast_ = Box(NativeCompanion::kToastName, root, {0, 0}, {600, 96}, kToastBack, false)->gameObject();
        auto* toastRect = RectTransform::Of(toast_);
        // Both anchors sit at the middle of the bottom edge, so the 170 below is measured up from
        // there at any screen height.
        toastRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        toastRect->SetAnchoredPosition({0, 170});
        toastText_ = Label(NativeCompanion::kToastTextName, toast_, {0, 0}, {540, 80}, 38, kWhite);
        FitInBox(toastText_, 22);

        // The loading indicator holds the screen: nothing behind it can be touched.
        loading_ = UiFactory::CreatePanel(NativeCompanion::kLoadingName, root);
        loading_->GetComponent<Image>()->color = kLightDim;
        GameObject* card = Box("NativeLoadingCard", loading_, {0, 0}, {620, 200}, kSheet, true)->gameObject();
        spinner_ = Box("NativeLoadingSpinner", card, {-220, 0}, {84, 84}, kAccent, false)->gameObject();
        // A smaller square in the card's own colour, made a child of the spinner so that it turns
        // along and the two look like a frame.
        Box("NativeLoadingSpinnerHole", spinner_, {0, 0}, {46, 46}, kSheet, false);
        loadingTitle_ = Label("NativeLoadingTitle", card, {60, 30}, {420, 60}, 44, kInk);
        loadingMessage_ = Label("NativeLoadingMessage", card, {60, -34}, {420, 50}, 32, kSoftInk);
        loadingTitle_->alignment = TextAnchor::MiddleLeft;
        loadingMessage_->alignment = TextAnchor::MiddleLeft;

        // The alert: the screen dimmed, a sheet with the title, the message, a field for codes
        // and the two answers.
        dialog_ = UiFactory::CreatePanel(NativeCompanion::kDialogName, root);
        dialog_->GetComponent<Image>()->color = kDim;
        GameObject* sheet = Box("NativeAlertSheet", dialog_, {0, 0}, {1000, 560}, kSheet, true)->gameObject();
        title_ = Label(NativeCompanion::kDialogTitleName, sheet, {0, 200}, {900, 80}, 52, kInk);
        message_ = Label(NativeCompanion::kDialogMessageName, sheet, {0, 70}, {900, 150}, 40, kSoftInk);
        FitInBox(message_, 24);
        // The field only displays text; the characters come from ReadTyping, whichever part of the
        // alert was touched.
        field_ = Box(NativeCompanion::kDialogFieldName, sheet, {0, -55}, {760, 90}, kField, false)->gameObject();
        fieldText_ = Label("NativeAlertFieldText", field_, {0, 0}, {720, 80}, 40, kInk);
        fieldText_->alignment = TextAnchor::MiddleLeft;
        yes_ = Button(NativeCompanion::kYesButtonName, sheet, kAccent, kWhite, true);
        no_ = Button(NativeCompanion::kNoButtonName, sheet, kField, kInk, false);
        yesLabel_ = yes_->GetComponentInChildren<Text>(true);
        noLabel_ = no_->GetComponentInChildren<Text>(true);
    }

    GameObject* Button(const char* name, GameObject* parent, Color back, Color ink, bool yes) {
        GameObject* b = UiFactory::CreateButton(name, parent, "", {0, -190}, {380, 100});
        b->GetComponent<Image>()->color = back;
        auto* label = b->GetComponentInChildren<Text>();
        label->color = ink;
        label->fontSize = 40;
        // The tl:: is needed because this method's name hides the Button type inside the class.
        // The handler captures only the flag, so it holds no pointer to the view.
        b->GetComponent<tl::Button>()->onClick.AddListener([yes](const std::string&) { NativeCompanion::PressDialogButton(yes); });
        return b;
    }

    // A phone's keyboard types into the field; here the computer's does.
    void ReadTyping() {
        const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        std::string typed;
        // Counting through the keys relies on A to Z, and 0 to 9 below, having consecutive values.
        // Keys that go down in the same frame are added in this order, letters before digits, not
        // in the order they were hit.
        for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k) {
            if (!Input::GetKeyDown(static_cast<KeyCode>(k))) continue;
            const char c = static_cast<char>('a' + (k - static_cast<int>(KeyCode::A)));
            typed += shift ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        }
        for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k) {
            if (Input::GetKeyDown(static_cast<KeyCode>(k))) typed += static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
        }
        // Typing is applied before Backspace and Return, so a character that arrives in the same
        // frame as Return is still part of the answer.
        if (!typed.empty()) NativeCompanion::TypeIntoDialog(typed);
        if (Input::GetKeyDown(KeyCode::Backspace)) NativeCompanion::EraseInDialog();
        if (Input::GetKeyDown(KeyCode::Return)) NativeCompanion::PressDialogButton(true);
    }

    GameObject* toast_ = nullptr;
    Text* toastText_ = nullptr;
    GameObject* loading_ = nullptr;
    GameObject* spinner_ = nullptr;
    Text* loadingTitle_ = nullptr;
    Text* loadingMessage_ = nullptr;
    GameObject* dialog_ = nullptr;
    Text* title_ = nullptr;
    Text* message_ = nullptr;
    GameObject* field_ = nullptr;
    Text* fieldText_ = nullptr;
    GameObject* yes_ = nullptr;
    GameObject* no_ = nullptr;
    Text* yesLabel_ = nullptr;
    Text* noLabel_ = nullptr;
};

// Brings the drawn view up to date, making it when there is something to show.
void Changed() {
    const State& s = S();
    // An existing view is refreshed even when nothing is left to show, since that is what hides
    // its parts. A missing one is not made just to show nothing.
    if (CompanionView* view = s.view.get()) {
        view->Refresh();
    } else if (s.toasts.shown() || s.loading || s.dialog.open) {
        CompanionView::Ensure();
    }
}

void Answer(const std::string& method, const std::string& argument) {
    // The true marks an answer, where Call records false. It is recorded before the receiver is
    // checked, so a dropped answer still shows up in TakeRecord.
    S().record.push_back({method, {argument}, true});
    if (S().receiver.empty()) {
        Log::Warning("Native answer " + method + "(" + argument + ") before Initilize: dropped");
        return;
    }
    NativeMessages::Send(S().receiver, method, argument);
}

// The argument list a method takes, as types in order.
enum class A { Text, Int, Bool };

// The count and each type must match exactly, with no conversion. Call relies on this before it
// takes arguments out with std::get, which throws on a wrong type.
bool Fits(const std::vector<NativeArg>& args, std::initializer_list<A> types) {
    if (args.size() != types.size()) return false;
    std::size_t i = 0;
    for (A t : types) {
        const NativeArg& a = args[i++];
        const bool ok = (t == A::Text && std::holds_alternative<std::string>(a)) ||
                        (t == A::Int && std::holds_alternative<std::int64_t>(a)) ||
                        (t == A::Bool && std::holds_alternative<bool>(a));
        if (!ok) return false;
    }
    return true;
}

// Use only after Fits has accepted the list; the reference points into args and lives no longer
// than it.
const std::string& Str(const std::vector<NativeArg>& args, std::size_t i) { return std::get<std::string>(args[i]); }

void Share(const std::string& text) {
    DesktopShell::CopyToClipboard(text);
    const auto& lookup = S().lookup;
    // Until a lookup is set, the toast shows the key itself.
    S().toasts.Push(lookup ? lookup(NativeCompanion::kCopiedText) : std::string(NativeCompanion::kCopiedText));
}

}  // namespace

// Answers true when the method was known and did its work. False can mean an unknown method, a
// page that did not open, or simply the method's own answer, as for isAppInstalled.
bool NativeCompanion::Call(const std::string& method, const std::vector<NativeArg>& args) {
    State& s = S();
    NativeCall call{method, {}, false};
    for (const NativeArg& a : args) call.args.push_back(Print(a));
    // Recorded before matching, so unknown methods and calls with the wrong arguments are in the
    // record as well.
    s.record.push_back(call);
    NativeMessages::Install();

    const auto fits = [&](std::initializer_list<A> types) { return Fits(args, types); };
    bool ran = true;
    bool answer = true;
    // Names are compared letter for letter, so this spelling is part of the interface. The
    // argument types are part of the match too, which is how the two forms of showWebView are told
    // apart.
    if (method == "Initilize" && fits({A::Text})) {
        s.receiver = Str(args, 0);
    } else if (method == "createNotificationChannel" && fits({A::Text, A::Text, A::Text})) {
        // A desktop has no notification channels; the call is only recorded.
    } else if (method == "isAppInstalled" && fits({A::Text})) {
        answer = false;  // a desktop has none of the phone's apps
    } else if (method == "showMessage" && fits({A::Text})) {
        s.toasts.Push(Str(args, 0));
    } else if (method == "showLoading" && fits({A::Text, A::Text})) {
        s.loading = true;
        s.loadingTitle = Str(args, 0);
        s.loadingMessage = Str(args, 1);
    } else if (method == "dismissLoading" && fits({})) {
        s.loading = false;
    } else if (method == "nativeShare" && fits({A::Text, A::Text})) {
        // No share target's app lives on a desktop: the text goes to the clipboard instead.
        Share(Str(args, 1));
    } else if (method == "nativeIntentShare" && fits({A::Text})) {
        Share(Str(args, 0));
    } else if (method == "showWebView" && fits({A::Text, A::Text})) {
        // The page opens in the browser, so only an https address is kept.
        if (const std::string why = UrlOpener::Refusal(Str(args, 0)); why.empty()) {
            s.preloaded = Str(args, 0);
            // A receiver named earlier is kept; this one only fills the gap when there is none.
            if (s.receiver.empty()) s.receiver = Str(args, 1);
        } else {
            // Forgetting the earlier page keeps a later showWebView() from opening an address
            // other than the one last asked for.
            s.preloaded.clear();
            Log::Warning("Web page \"" + Str(args, 0) + "\" not preloaded: " + why);
        }
    } else if (method == "showWebView" && fits({})) {
        if (s.preloaded.empty()) {
            Log::Warning("Web view asked for with no page preloaded");
            ran = false;
        } else {
            ran = UrlOpener::Open(s.preloaded);
        }
    } else if (method == "hideWebView" && fits({})) {
        // The page is in the browser, which the player closes.
    } else if (method == "showAlertDialog" && fits({A::Text, A::Text, A::Text, A::Text, A::Bool})) {
        if (s.dialog.open) Log::Info("Native alert \"" + s.dialog.message + "\" replaced");
        // Starting afresh keeps the text typed into a replaced alert out of the new one. The
        // replaced alert sends no answer.
        s.dialog = OpenAlert{};
        s.dialog.open = true;
        s.dialog.title = Str(args, 0);
        s.dialog.message = Str(args, 1);
        s.dialog.yes = Str(args, 2);
        s.dialog.no = Str(args, 3);
        s.dialog.field = std::get<bool>(args[4]);
    } else if (method == "hideIcon" && fits({A::Int, A::Int})) {
    } else if (method == "unHideIcon" && fits({})) {
    } else if (method == "SetNotification" &&
               fits({A::Int, A::Int, A::Text, A::Text, A::Text, A::Text, A::Text, A::Text})) {
        // The desktop keeps the reminder and shows it when it comes due (DesktopReminders).
        DesktopReminders::Schedule(static_cast<int>(std::get<std::int64_t>(args[0])), std::get<std::int64_t>(args[1]),
                                   Str(args, 2), Str(args, 3));
    } else if (method == "CancelNotification" && fits({A::Int})) {
        DesktopReminders::Cancel(static_cast<int>(std::get<std::int64_t>(args[0])));
    } else {
        std::string shape;
        for (const std::string& a : call.args) shape += (shape.empty() ? "" : ", ") + a;
        Log::Warning("Native companion: no method " + method + "(" + shape + ")");
        return false;
    }
    Changed();
    return ran && answer;
}

// Hands the entries over and leaves an empty record, so each one is taken once.
std::vector<NativeCall> NativeCompanion::TakeRecord() { return std::exchange(S().record, {}); }

const ToastQueue& NativeCompanion::Toasts() { return S().toasts; }

bool NativeCompanion::LoadingShown() { return S().loading; }

bool NativeCompanion::DialogOpen() { return S().dialog.open; }

// Can be read while no alert is open; it then holds the empty defaults.
const NativeAlert& NativeCompanion::Dialog() { return S().dialog; }

const std::string& NativeCompanion::PreloadedPage() { return S().preloaded; }

const std::string& NativeCompanion::Receiver() { return S().receiver; }

void NativeCompanion::TypeIntoDialog(const std::string& text) {
    OpenAlert& d = S().dialog;
    if (!d.open || !d.field) return;
    // A code is short; the field stops taking characters where it is full.
    constexpr std::size_t kLongest = 24;
    for (const char c : text) {
        // With 22 characters in the field, "abcd" adds only "ab".
        if (d.typed.size() >= kLongest) break;
        // Control characters are skipped. The cast matters where char is signed: bytes from 0x80
        // up would be negative and be dropped with them.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) d.typed += c;
    }
    Changed();
}

void NativeCompanion::EraseInDialog() {
    OpenAlert& d = S().dialog;
    // pop_back must not be called on an empty string. No test of the field is needed, as
    // characters are only added to an alert that has one.
    if (!d.open || d.typed.empty()) return;
    d.typed.pop_back();
    Changed();
}

void NativeCompanion::PressDialogButton(bool yes) {
    OpenAlert& d = S().dialog;
    if (!d.open) return;
    // A hidden "yes" button cannot be pressed, by Return either, while a "no" is accepted even
    // when its button is hidden.
    if (yes && d.yes.empty()) return;
    // The alert is closed and redrawn before the answer goes out, so if the receiver opens another
    // alert in response, that one is not wiped here.
    const OpenAlert was = std::exchange(d, OpenAlert{});
    Changed();
    // A dialog with a field answers its "yes" with what was typed.
    if (yes && was.field) {
        // Typing "AB12" sends that text, and an empty field sends an empty one; "no" goes to the
        // other callback even when there is a field.
        Answer("PromoCallback", was.typed);
    } else {
        Answer("AlertCallback", yes ? "yes" : "no");
    }
}

void NativeCompanion::SetTextLookup(std::function<std::string(const std::string& key)> lookup) {
    S().lookup = std::move(lookup);
}

void NativeCompanion::AdvanceToasts(float seconds) {
    State& s = S();
    // A copy, because Advance may change what is shown.
    const auto before = s.toasts.shown();
    const std::size_t waiting = s.toasts.waiting();
    s.toasts.Advance(seconds);
    // The number waiting is compared too: when one toast follows another with the same text, only
    // that number tells them apart.
    if (s.toasts.shown() != before || s.toasts.waiting() != waiting) Changed();
}

void NativeCompanion::Reset() {
    State& s = S();
    // The canvas has to go first, as the fresh state below no longer knows the view.
    if (CompanionView* view = s.view.get()) Engine::Get().Destroy(view->gameObject());
    auto lookup = std::move(s.lookup);  // set once by the bridge; a reset keeps it
    s = State{};
    s.lookup = std::move(lookup);
    NativeMessages::Reset();
}

}  // namespace tl
