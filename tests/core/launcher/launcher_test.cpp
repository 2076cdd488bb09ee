#include <fmt/core.h>
#include <gmock/gmock.h>

#include "core/launcher/icons.h"
#include "core/launcher/launch.h"
#include "core/launcher/quick.h"
#include "core/launcher/shortcut.h"
#include "support/temp_folder.h"

namespace kestil {
namespace {

using testing::ElementsAre;
using namespace std::string_literals;

// Little-endian, lowest byte first: 0x4C becomes 4C 00 00 00. At most four bytes can be asked for,
// since a shift by 32 is undefined for this type.
std::string number(std::uint32_t value, int bytes = 4) {
    std::string field;
    for (int i = 0; i < bytes; ++i) field += static_cast<char>(value >> 8 * i);
    return field;
}

// Copies UTF-16 units as they are, so half a surrogate pair gets through for the reader to deal
// with.
std::string wide(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) bytes += number(unit, 2);
    return bytes;
}

// With an ID list, a single-byte target in two halves, a name and arguments.
std::string shortcut_bytes() {
    // The s suffix keeps the embedded zeros. The first half takes 9 bytes with its zero, so the
    // second starts at 28 + 9 = 37, the offset written below.
    const std::string paths = "C:/Caf\xE9/\0app.exe\0"s;
    // The header takes 76 bytes and the ID list 4, which puts LinkInfo at offset 80. The flags
    // 0xA7 have to match the parts that follow. The last count is 5 because it counts UTF-16
    // units, and the emoji takes two.
    return number(0x4C) + std::string(16, 0) + number(0xA7) + std::string(52, 0) + number(2, 2) +
           "id" + number(28 + paths.size()) + number(28) + number(1) + number(0) + number(28) +
           number(0) + number(37) + paths + number(1, 2) + wide(u"N") + number(5, 2) +
           wide(u" -😀\xD800");
}

TEST(Shortcut, BecomesAnIconOfItsTargetOrOfItselfWhenDamaged) {
    const TempFolder folder;
    const std::string bytes = shortcut_bytes();
    EXPECT_EQ(item_from_path(folder.write("My Editor.LNK", bytes).text()),
              (Item{"My Editor", "C:/Café/app.exe", "C:/Café", " -😀\uFFFD"}));

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(read_shortcut(bytes.substr(0, size))) << size;
    }
    // These are LinkInfo's size and the offsets of the two path halves. The value is so near the
    // 32-bit limit that adding to it can wrap: 0xFFFFFFF0 + 80 gives 64, which would pass a
    // careless bounds check.
    for (const std::size_t offset_field : {80, 96, 104}) {
        EXPECT_FALSE(
            read_shortcut(std::string(bytes).replace(offset_field, 4, number(0xFFFFFFF0))));
    }
    // When the shortcut cannot be read, the item starts the .lnk file itself, from the folder it
    // lies in.
    const Path cut = folder.write("cut.lnk", bytes.substr(0, 23));
    EXPECT_EQ(item_from_path(cut.text()), (Item{"cut", cut.text(), folder.path().text()}));

    // Trailing bytes are allowed, up to a size that no shortcut has.
    std::string padded = bytes + std::string((1 << 20) - bytes.size(), '\0');
    EXPECT_EQ(item_from_path(folder.write("1 MiB.lnk", padded).text()).cmdline, "C:/Café/app.exe");
    const Path large = folder.write("larger.lnk", padded + '\0');
    EXPECT_EQ(item_from_path(large.text()), (Item{"larger", large.text(), folder.path().text()}));
}

// The shell would read such a file by itself, and one of them made it take gigabytes for seconds.
TEST(Shortcut, OneThatIsDamagedIsNeverHandedToTheShellForItsIcon) {
    const TempFolder folder;
    const std::string bytes = shortcut_bytes();
    // Names no local file, as for a network share, and ends with its LinkInfo.
    const std::string sound = number(0x4C) + std::string(16, 0) + number(0x02) +
                              std::string(52, 0) + number(28) + number(28) + std::string(20, 0);
    // The size field sits at 80 behind an ID list and at 76 in the one that has none.
    const std::string damaged[] = {
        std::string(bytes).replace(80, 4, number(0xFFFFFFFF)),
        std::string(sound).replace(76, 4, number(0xFFFFFFFF)),
        bytes.substr(0, 100),
        "",
    };
    for (const std::string& file : damaged) {
        const Path path = folder.write("damaged.Lnk", file);
        EXPECT_EQ(item_from_path(path.text()).cmdline, path.text());
        EXPECT_EQ(icon_for_path(path).error(), "the shortcut is damaged") << file.size();
    }
    // A sound one is the shell's to draw.
    const Path share = folder.write("share.lnk", sound);
    EXPECT_EQ(item_from_path(share.text()).cmdline, share.text());
    const Result<RgbaPicture> icon = icon_for_path(share);
    // Whether the shell finds a picture depends on the machine, so only the verdict of damage is
    // ruled out.
    EXPECT_TRUE(icon || icon.error() != "the shortcut is damaged");
}

TEST(StartItem, ChoosesBetweenProgramShellAndDefaultHandler) {
    const TempFolder folder;
    const std::string program = folder.write("Program Files/a.EXE", "").text();
    const std::string refusing = folder.write("elevated.exe", "").text();
    const std::string document = folder.write("a.txt", "").text();
    // Answers with the route taken: "name|arguments|no working folder" for a program, "open ..."
    // for the default handler, or the error text.
    const auto route = [&](const Item& item) {
        std::string taken;
        const Starter starter{[&](const platform::Command& command) -> Result<void> {
                                  if (command.program == refusing) return Error{"needs elevation"};
                                  taken = fmt::format("{}|{}|{}", Path(command.program).file_name(),
                                                      command.verbatim_tail,
                                                      command.working_folder.empty());
                                  return {};
                              },
                              [&](std::string_view target) -> Result<void> {
                                  taken = "open " + std::string(target);
                                  return {};
                              }};
        const Result<void> started = start_item(item, starter);
        return started ? taken : started.error();
    };
    EXPECT_EQ(route({"", program, folder.path().text(), R"( "x y" & )"}), R"(a.EXE|"x y" &|false)");
    // a.EXE exists only under "Program Files", yet the "(x86)" path still leads to a start. The
    // working folder "missing" does not exist and is dropped.
    EXPECT_EQ(route({"", (folder / "Program Files (x86)/a.EXE").text(), "missing"}), "a.EXE||true");
    // A program that cannot be started directly is handed to the default handler.
    EXPECT_EQ(route({"", refusing}), "open " + refusing);
    EXPECT_EQ(route({"", document, "", "  "}), "open " + document);
    // An address with arguments goes through cmd's start. Its special characters get a caret and
    // its quote becomes %22, so that cmd neither expands %PATH% nor sees a second command after &
    // or |.
    EXPECT_EQ(route({"", "https://a/b.exe?c&d|%PATH%\"", "", "-x"}),
              R"(cmd.exe|/V:OFF /C start "" ^"https^://a/b.exe?c^&d^|^%PATH^%^%22^" -x|true)");
    EXPECT_EQ(route({"", "HTTP://a"}), "Launch Error on App: HTTP://a == Error: File Not Found");
}

TEST(CopyToDesktop, TakesTheNextFreeNameAndLeavesItselfWhole) {
    const TempFolder folder;
    const Path desktop = folder / "Desktop";
    folder.write("Desktop/a.lnk", "old");
    folder.write("Desktop/a (2).lnk", "older");
    const Path file = folder.write("a.lnk", "new");
    // The second round finds its own copy with equal content and returns that, so no "a (4)"
    // appears.
    for (int again = 0; again < 2; ++again)
        EXPECT_EQ(copy_to_desktop(file, desktop)->text(), (desktop / "a (3).lnk").text());
    EXPECT_EQ(folder.read("Desktop/a.lnk") + folder.read("Desktop/a (2).lnk"), "oldolder");
    EXPECT_EQ(folder.read("Desktop/a (3).lnk"), "new");
    EXPECT_FALSE(folder.has("Desktop/a (4).lnk"));

    EXPECT_EQ(copy_to_desktop(desktop / "a.lnk", desktop)->text(), (desktop / "a.lnk").text());
    EXPECT_EQ(folder.read("Desktop/a.lnk"), "old");
    EXPECT_EQ(copy_to_desktop(file, std::nullopt).error(), "no Desktop folder");
    // Numbers stop at 99. "a (3)" must be overwritten as well, or its equal content would still be
    // the answer.
    for (int number = 4; number <= 99; ++number)
        folder.write(fmt::format("Desktop/a ({}).lnk", number), "other");
    folder.write("Desktop/a (3).lnk", "other");
    EXPECT_EQ(copy_to_desktop(file, desktop).error(), "no free name for a.lnk on the Desktop");

    // Compared beyond the first piece read, to the last byte.
    const std::string large(200'000, 'x');
    const Path big = folder.write("big.lnk", large + "1");
    folder.write("Desktop/big.lnk", large + "2");
    folder.write("Desktop/big (2).lnk", large + "1");
    EXPECT_EQ(copy_to_desktop(big, desktop)->text(), (desktop / "big (2).lnk").text());
    EXPECT_FALSE(folder.has("Desktop/big (3).lnk"));
    EXPECT_FALSE(copy_to_desktop(folder / "gone.lnk", desktop));
}

TEST(AppExecLink, NamesItsThirdString) {
    // The length counts the 4-byte number 3 and two bytes for each unit, zeros included: the 19
    // units of the first link give 4 + 38 = 42.
    const auto link = [](std::uint32_t tag, std::u16string_view strings) {
        return number(tag) + number(4 + 2 * strings.size(), 2) + number(0, 2) + number(3) +
               wide(strings);
    };
    using namespace std::string_view_literals;
    const std::string sound = link(0x8000001B, u"pkg\0app\0C:\\é.exe\0x\0"sv);
    EXPECT_EQ(app_exec_link_target(sound), "C:\\é.exe");
    // One byte short of the announced length is refused, as are another tag and a list of only two
    // strings.
    EXPECT_FALSE(app_exec_link_target(sound.substr(0, sound.size() - 1)));
    EXPECT_FALSE(app_exec_link_target(link(0xA000000C, u"a\0b\0c\0"sv)));
    EXPECT_FALSE(app_exec_link_target(link(0x8000001B, u"a\0b\0"sv)));
}

// A BMP of one row, by whose width the test knows which file was chosen.
std::string picture_of_width(std::uint32_t width) {
    // The headers take 14 + 40 = 54 bytes. At 32 bits a pixel a row needs no padding, so width 2
    // makes a file of 62 bytes. The tests store it as .png and .ico too, so the content has to
    // decide the format.
    return "BM" + number(54 + 4 * width) + number(0) + number(54) + number(40) + number(width) +
           number(1) + number(1, 2) + number(32, 2) + std::string(24, 0) +
           std::string(4 * width, '\x7F');
}

TEST(PackagedApp, TakesTheLargestPlainLogoWhateverTheFoldersAreCalled) {
    const TempFolder folder;
    // The brackets would act as wildcards if this path were used as a search pattern, and the odd
    // case shows that the folder name is compared without regard to it.
    const std::string package = "[a-z]/windowsAPPS/Pkg[1]/";
    const Path app = folder.write(package + "App.exe", "");
    EXPECT_TRUE(is_packaged_app_path(app));
    EXPECT_FALSE(is_packaged_app_path(app.parent()));
    EXPECT_EQ(icon_for_path(app).error(),
              "AppxManifest.xml does not exist and no icon found in package folder");

    folder.write(package + "Images/logo.png", picture_of_width(2));
    folder.write(package + "Assets/deep/icon.ico", picture_of_width(5));
    // Without a manifest the pictures in the package are searched, subfolders included, and the
    // widest wins.
    EXPECT_EQ(icon_for_path(app)->width, 5);

    folder.write(package + "AppxManifest.xml", R"(<Logo> Assets\Store.png </Logo>)");
    folder.write(package + "Assets/Store.scale-100.png", picture_of_width(1));
    folder.write(package + "Assets/Store.scale-200.png", picture_of_width(3));
    folder.write(package + "Assets/Store.Contrast-Black_scale-200.png", picture_of_width(4));
    // Store.png itself does not exist, only its variants. Scale 200 beats scale 100, and the
    // contrast variant is passed over although it is wider.
    EXPECT_EQ(icon_for_path(app)->width, 3);

    // A manifest that names no logo is an error, even with usable pictures still in the folder.
    folder.write(package + "AppxManifest.xml", "<Package/>");
    EXPECT_EQ(icon_for_path(app).error(), "icon path not found in manifest");
}

TEST(PackagedApp, TakesNoLogoFromOutsideItsPackage) {
    const TempFolder folder;
    const std::string package = "WindowsApps/Pkg/";
    const Path app = folder.write(package + "App.exe", "");
    folder.write(package + "Assets/logo.png", picture_of_width(2));
    const std::string outside = folder.write("outside.png", picture_of_width(7)).text();
    // On Linux two slashes are one, so this share names the picture outside too.
    const std::string share = R"(\\)" + outside.substr(1);
    // All three names lead to the picture of width 7. Width 2 shows that the package's own logo
    // was taken instead.
    for (const std::string& logo : {outside, share, R"(Assets\..\..\..\outside.png)"s}) {
        folder.write(package + "AppxManifest.xml", "<Logo>" + logo + "</Logo>");
        EXPECT_EQ(icon_for_path(app)->width, 2) << logo;
    }
}

TEST(QuickScore, RanksExactThenPrefixThenInsideThenScattered) {
    const struct {
        std::string_view word, text;
        std::optional<int> score;
    } cases[] = {
        {"notepad", "Notepad", 1000}, {"note", "Notepad", 893}, {"pad", "Keypad-PAD", 800},
        {"pad", "My Notepad", 693},   {"p-", "a p-b", 698},     {"ntpd", "Notepad", 300},
        {"é", "CAFÉ", 697},           {"z", "Notepad", {}},     {"dn", "Notepad", {}},
        {"pad", "Café·pad", 800},     {"pad", "Éépad", 696},    {"pad", "中pad", 697},
    };
    // A whole word scores 800 even when an earlier match lies inside another word, as in
    // "Keypad-PAD". A match inside a word scores 700 less its offset in bytes: "Éépad" gives 700 -
    // 4 = 696. Scattered letters must keep their order, so "dn" finds nothing in "Notepad".
    for (const auto& c : cases) EXPECT_EQ(quick_score(c.word, c.text), c.score) << c.word;
}

TEST(QuickSearch, NeedsEveryWordAndOrdersByScoreLaunchesAndName) {
    const std::vector<Pad> pads = {
        {"Edit things", {{"Other"}}},
        {"Tools",
         {{"Writer", "C:\\bin\\edit.exe"},
          {"Edit b"},
          {"edit A"},
          {.name = "Edit c", .launches = 2}}},
    };
    using At = ItemPlace;
    // Writer leads through its program edit.exe. The three names starting with "edit" score alike,
    // so two launches put "Edit c" ahead and the name, compared without case, decides the rest. A
    // match in the pad's name alone comes last.
    EXPECT_THAT(quick_search(pads, " EDIT "),
                ElementsAre(At{1, 0}, At{1, 3}, At{1, 2}, At{1, 1}, At{0, 0}));
    // The words may match in different places: "tools" is in the pad's name, "wr" in the item's.
    EXPECT_THAT(quick_search(pads, "tools\twr"), ElementsAre(At{1, 0}));
    // The pad's name scores 300 - 400 here: a negative score ranks below every other.
    const std::vector<Pad> scattered = {{"Gadgets", {{"Zip"}}}, {"Misc", {{"Gadget"}}}};
    EXPECT_THAT(quick_search(scattered, "gdt"), ElementsAre(At{1, 0}, At{0, 0}));
    // Equal scores and launches: a name before those it begins, and bytes compared unsigned.
    const std::vector<Pad> namesakes = {
        {"P", {{"My padé"}, {"My pad"}, {"My padz"}, {"My pad x"}}}};
    // The ties are within pairs: "pad" is a whole word in the first two results and part of a
    // longer one in the last two. Compared as signed bytes, "é" would come before "z".
    EXPECT_THAT(quick_search(namesakes, "pad"),
                ElementsAre(At{0, 1}, At{0, 3}, At{0, 2}, At{0, 0}));
}

TEST(RefactorPads, KeepsTheOrderAndOnlyNarrows) {
    Store store;
    store.pads = {{}, {.pos = Vec2{900, 70}, .size = Vec2{800, 300}}, {.pos = Vec2{5, 80}}};
    // Three pads share 1800, so each column is 600 wide: they start at 10, 610 and 1210, and 800
    // is narrowed to 600 - 10 = 590. Columns go by the old x, with the pad that was given no
    // position last. Heights, y and the order in the store stay.
    refactor_pads(store, 1800);
    EXPECT_EQ(store.pads[2].pos, (Vec2{10, 80}));
    EXPECT_EQ(store.pads[1].pos, (Vec2{610, 70}));
    EXPECT_EQ(store.pads[1].size, (Vec2{590, 300}));
    EXPECT_EQ(store.pads[0].pos, (Vec2{1210, 0}));
    EXPECT_EQ(store.pads[0].size, DEFAULT_PAD_SIZE);
}

}  // namespace
}  // namespace kestil
