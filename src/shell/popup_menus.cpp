/*
 * Builds the popup value menus once and turns a click into a parameter change. The constructor
 * gives a menu's items their indexes as data; a click passes that index to the menu's handler. The
 * handler combines it with what the opener left in the tag fields, then sends it through the
 * transmitter or an editor callback in Links. The openers therefore set their fields before the
 * popup, and a click whose tag or link is missing does nothing.
 */
#include "shell/popup_menus.h"

#include <QAction>
#include <QMenu>
#include <charconv>
#include <optional>

#include "core/app_state.h"
#include "core/model.h"
#include "core/value_names.h"
#include "midi/midi_transmit.h"
#include "widgets/pc_keys.h"

namespace velmoray {

// The position in the list is the value sent, not the number in the caption: "Slider :#18" sends
// 15 and "Tempo" sends 31. Inserting or reordering captions changes what the instrument receives.
const std::vector<std::string>& TempoSourceCaptions() {
    static const std::vector<std::string> captions = {
        "OFF",           "Gate1",          "Gate1+Dmpr",     "Gate2",          "Gate2+Dmpr",
        "Note Number",   "Velocity",       "AfterTouch",     "JoyStick X",     "JS+Y :#01",
        "JS-Y :#02",     "Pedal :#04",     "FX Ctrl1 :#12",  "FX Ctrl2 :#13",  "Ribbon :#16",
        "Slider :#18",   "Knob M1 :#17",   "Knob M2 :#19",   "Knob M3 :#20",   "Knob M4 :#21",
        "Knob M1[+] :#17", "Knob M2[+] :#19", "Knob M3[+] :#20", "Knob M4[+] :#21", "Damper :#64",
        "Portam. SW #65", "Sostenuto :#66", "SW1 Mod. :#80", "SW2 Mod. :#81", "FootSwitch :#82",
        "MIDI :#83",     "Tempo"};
    return captions;
}

const std::vector<std::string>& FilterTypeCaptions() {
    static const std::vector<std::string> captions = {"LPF+RESO", "LPF+HPF"};
    return captions;
}

const std::vector<std::string>& MixOutCaptions() {
    static const std::vector<std::string> captions = {
        "Drum Kit",    "L / R",       "IFX 1 BUS",   "IFX 2 BUS",   "IFX 3 BUS", "IFX 4 BUS", "IFX 5 BUS",
        "Indiv OUT 1", "Indiv OUT 2", "Indiv OUT 3", "Indiv OUT 4", "OUT 1 / 2", "OUT 3 / 4", "OFF"};
    return captions;
}

// Channels 1 to 16 get the values 0 to 15, and "Global Chn" gets 16.
const std::vector<std::string>& MixChannelCaptions() {
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> c;
        for (int ch = 1; ch <= 16; ++ch) c.push_back("Channel " + std::to_string(ch));
        c.push_back("Global Chn");
        return c;
    }();
    return captions;
}

namespace {

// Keeps the list's order from entry 0, so an item's index is also the index of its name.
std::vector<std::string> FirstNames(const NameList& list, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(list[i]);
    return names;
}

// The decimal number an opener left in a Tag; nothing for any other text.
std::optional<int> TagNumber(const QString& tag) {
    const QByteArray text = tag.trimmed().toLatin1();
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be a number that fits an int: " 12 " gives 12, while "12a", an
    // empty tag or an overflowing number gives nothing.
    if (text.isEmpty() || err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

MENUS::MENUS(AppState& state, PopupLinks links, QWidget* parent)
    : QWidget(parent), Links(std::move(links)), state_(state) {
    setObjectName("MENUS");
    hide();
    MidiCnt = makeMenu("MidiCnt", FirstNames(MidiChannelNames(), 18), &MENUS::MidiCnt_Click);
    Scales = makeMenu("Scales", FirstNames(ScaleTypeNames(), 27), &MENUS::Scales_Click);
    SWAssign = makeMenu("SWAssign", FirstNames(SwitchAssignNames(), 13), &MENUS::SWAssign_Click);
    KNAssign = makeMenu("KNAssign", FirstNames(KnobAssignNames(), 125), &MENUS::KNAssign_Click);
    AltMod = makeMenu("AltMod", FirstNames(AltModSourceNames(), 43), &MENUS::AltMod_Click);
    Waveform = makeMenu("Waveform", FirstNames(LFOWaveNames(), 21), &MENUS::Waveform_Click);
    Tempo = makeMenu("Tempo", TempoSourceCaptions(), &MENUS::Tempo_Click);
    std::vector<std::string> playModes;
    for (const PlayModeChord& c : PlayModeChords()) playModes.push_back(c.name);
    ShowPiano = makeMenu("ShowPiano", playModes, &MENUS::ShowPiano_Click);
    FiltType = makeMenu("FiltType", FilterTypeCaptions(), &MENUS::FiltType_Click);
    // Starts empty and is refilled through FillMossMenu; the click connection belongs to the menu,
    // so it also serves items added later.
    MossMenu = makeMenu("MossMenu", {}, &MENUS::MossMenu_Click);
    mnuMixOut = makeMenu("mnuMixOut", MixOutCaptions(), &MENUS::MixOut_Click);
    mnuMixCh = makeMenu("mnuMixCh", MixChannelCaptions(), &MENUS::MixCh_Click);
}

// The menu is a child of this widget, which deletes it. One connection on the menu serves its
// items, and the index stored in the clicked one tells them apart.
QMenu* MENUS::makeMenu(const char* name, const std::vector<std::string>& captions, void (MENUS::*click)(int)) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    for (std::size_t i = 0; i < captions.size(); ++i)
        menu->addAction(QString::fromLatin1(captions[i].c_str()))->setData(static_cast<int>(i));
    connect(menu, &QMenu::triggered, this, [this, click](QAction* item) { (this->*click)(item->data().toInt()); });
    return menu;
}

void MENUS::FillMossMenu(const std::vector<std::string>& captions) {
    MossMenu->clear();
    for (std::size_t i = 0; i < captions.size(); ++i)
        MossMenu->addAction(QString::fromLatin1(captions[i].c_str()))->setData(static_cast<int>(i));
}

// Packs the two numbers as character codes, slot first; Tempo_Click reads them back in that order.
// Both must fit 16 bits.
void MENUS::SetTempoTag(int slot, int parameter) {
    TempoTag = QString(QChar(slot)) + QChar(parameter);
}

// False also when there is no transmitter; the click handlers ignore the result.
bool MENUS::sendPrg(int page, int parameter, int value) {
    return Links.Transmit && Links.Transmit->SendPrgPar(ModeProgramEdit, page, parameter, value);
}

bool MENUS::sendCmb(int page, int parameter, int value) {
    return Links.Transmit && Links.Transmit->SendCmbPar(ModeCombiEdit, page, parameter, value);
}

void MENUS::Scales_Click(int v) {
    if (Tag == "P") sendPrg(0, 9, v);
    else if (Tag == "C") sendCmb(0, 1, v);
}

void MENUS::SWAssign_Click(int v) {
    const auto parameter = TagNumber(SWAssignTag);
    if (!parameter) return;
    if (Tag == "P") sendPrg(0, *parameter, v);
    else if (Tag == "C") sendCmb(0, *parameter, v);
}

// The "KP" and "KC" targets take the item index less one, so the first item sends -1 and the
// second 0. For "KC" the page follows the KARMA module: module 2 gives page 12.
void MENUS::KNAssign_Click(int v) {
    const auto parameter = TagNumber(KNAssignTag);
    if (!parameter) return;
    if (Tag == "P") sendPrg(0, *parameter, v);
    else if (Tag == "C") sendCmb(0, *parameter, v);
    else if (Tag == "KP") sendPrg(29, *parameter, v - 1);
    else if (Tag == "KC" && Links.CurCmbModule) sendCmb(Links.CurCmbModule() + 10, *parameter, v - 1);
}

// Shares PopupPage and PopupPar with the Waveform menu, so the opener sets both anew before either
// popup.
void MENUS::AltMod_Click(int v) { sendPrg(PopupPage, PopupPar, v); }

void MENUS::Waveform_Click(int v) { sendPrg(PopupPage, PopupPar, v); }

void MENUS::FiltType_Click(int v) {
    // Without the callback the first oscillator is taken. Oscillator 0 gives page 6 and oscillator
    // 1 page 19.
    const int osc = Links.CurOsc ? Links.CurOsc() : 0;
    sendPrg(6 + 13 * osc, 0, v);
}

void MENUS::Tempo_Click(int v) {
    // The empty test must come first, since front() and back() need at least one character.
    if (TempoTag.isEmpty() || !Links.Transmit) return;
    Links.Transmit->SendMFXPar(TempoTag.front().unicode(), TempoTag.back().unicode(), v);
}

void MENUS::MidiCnt_Click(int v) {
    const auto slot = TagNumber(MidiCntTag);
    if (!slot || !Links.Transmit) return;
    // Slots 0 to 4 go out as insert effect routing; 5 and 6 become the common master effect
    // parameters 10 and 11. Another number sends nothing.
    if (*slot >= 0 && *slot <= 4) Links.Transmit->SendIFXRouting(*slot, 0, v);
    else if (*slot == 5 || *slot == 6) Links.Transmit->SendMFXCommonPar(*slot + 5, v);
}

void MENUS::MixOut_Click(int v) {
    const auto timbre = TagNumber(MixOutTag);
    if (state_.CurrentMode != ModeCombiEdit || !timbre || !Links.ChangeMix) return;
    Links.ChangeMix(11, *timbre, v);
}

// A pick made while IsUpdating is set is dropped, as is one outside combination editing.
void MENUS::MixCh_Click(int v) {
    const auto timbre = TagNumber(MixChTag);
    if (state_.IsUpdating || state_.CurrentMode != ModeCombiEdit || !timbre || !Links.ChangeMix) return;
    Links.ChangeMix(0, *timbre, v);
}

void MENUS::ShowPiano_Click(int v) {
    const auto items = ShowPiano->actions();
    // The index is checked because the caption is read from the menu itself and passed on with the
    // mode.
    if (v < 0 || v >= items.size()) return;
    if (Links.SetPlayMode) Links.SetPlayMode(v, items[v]->text());
}

// Works on the row in MossPopupRow, which the opener sets before the popup. The new value goes out
// before the dump request, so that the reply can already reflect it.
void MENUS::MossMenu_Click(int v) {
    MossPopupTarget* moss = Links.Moss;
    if (!moss) return;
    // Sent with the oscillator count of the page shown: a value chosen on a
    // model page shown for OSC 2 goes to OSC 2, as a slider's does.
    moss->ParXCHANGE(MossPopupRow, v);
    // Only a new oscillator model changes which parameters the program has:
    // then the program is asked for again, and its reply shows the new
    // model's page. Any other pick leaves the panel on its page.
    if (moss->RowName(MossPopupRow) != "OSC Type") return;
    const auto items = MossMenu->actions();
    if (v >= 0 && v < items.size()) moss->SetVoiceCaption(moss->RowOscillator(MossPopupRow), items[v]->text());
    // Item 3 opens page 103, unless the panel's first page is 187; then the page stays.
    if (moss->MossPageFirst() != 187) moss->ShowMossPage(v + 100);
    if (Links.Transmit) Links.Transmit->RequestDump(16, state_.CurPrgBank, state_.CurPrgNo);
}

}  // namespace velmoray
