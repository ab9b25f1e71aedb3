// Packing levels to share: the codec's round trip and its refusals, and an import that takes only
// a proven level.
#include "EditorTestKit.h"
#include "editor/LevelCodec.h"
#include "editor/LevelProof.h"
#include "editor/SharedLevel.h"

using editor_test::BuildSmallLevel;
using editor_test::GameWorld;
using editor_test::Palette;

TEST(LevelCodecTest, BytesComeBackExactlyAndALevelPacksSmall) {
  LevelDocument doc(Palette());
  BuildSmallLevel(doc);
  std::string binary;
  // The product stays in int: 69999 * 7919 is 554322081. The cast keeps its low eight bits, and
  // 70000 bytes are more than a 16-bit count can hold.
  for (int i = 0; i < 70000; ++i) binary.push_back(char((i * 7919) >> 3));
  for (const std::string& bytes : {std::string(), std::string("a"), std::string(300, 'x'), binary, doc.Text()}) {
    std::string why;
    auto packed = LevelCodec::Compress(bytes);
    // The limit is the exact size, so a text as long as its limit must pass. The empty string
    // comes with limit 0 and must still give a result, not a refusal.
    auto back = LevelCodec::Decompress(packed, bytes.size(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, bytes);
    auto text = LevelCodec::Base64UrlEncode(packed);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
    EXPECT_EQ(LevelCodec::Base64UrlDecode(text, why), packed);
  }
  const size_t packed = LevelCodec::Base64UrlEncode(LevelCodec::Compress(doc.Text())).size();
  // Base64 writes four letters for three bytes, so the compressed bytes must stay under a quarter
  // of the text: a text of 1200 bytes has to pack into fewer than 300.
  EXPECT_LT(packed * 3, doc.Text().size()) << "a level's link is a third of its text or less: " << packed;
}

TEST(LevelCodecTest, DamagedStreamsAreRefusedWithAReason) {
  // The text is 1004 bytes long. A limit of 10 is too small for it, while 2000 leaves room, so the
  // later refusals come from the damage and not from the limit.
  const std::string good = LevelCodec::Compress(std::string(1000, 'q') + "tail");
  std::string why;
  EXPECT_FALSE(LevelCodec::Decompress(good, 10, why)) << "longer than the limit";
  EXPECT_NE(why.find("more than"), std::string::npos);
  EXPECT_FALSE(LevelCodec::Decompress("XYZ", 100, why));
  EXPECT_FALSE(LevelCodec::Decompress(good.substr(0, good.size() - 2), 2000, why)) << "cut short";
  EXPECT_FALSE(LevelCodec::Decompress(good + "x", 2000, why)) << "trailing bytes";
  std::string backwards = "HL1";
  backwards += char(10);
  backwards += char(1);
  // The braces keep the zero bytes; a plain literal would end at the first of them.
  backwards += std::string{char(5), char(0), char(0)};  // a match before anything was written
  EXPECT_FALSE(LevelCodec::Decompress(backwards, 100, why));
  EXPECT_NE(why.find("before its start"), std::string::npos);
  EXPECT_FALSE(LevelCodec::Base64UrlDecode("abc$", why));
  // Five letters leave one over after a group of four, and its six bits cannot fill a byte.
  EXPECT_FALSE(LevelCodec::Base64UrlDecode("abcde", why));
}

TEST(SharedLevelTest, OnlyAProvenLevelIsImported) {
  GameWorld world;
  LevelDocument doc(Palette());
  BuildSmallLevel(doc);
  const std::string proof = LevelProof::Stamp("screen 1280 720\n0 10 10\n", doc.Text());
  const SharedLevel proven{"Cave run", doc.Text(), proof};
  std::string why;
  for (const std::string& text : {SharedLevelFormat::ExportText(proven), SharedLevelFormat::LinkFragment(proven),
                                  "#" + SharedLevelFormat::LinkFragment(proven)}) {
    auto back = SharedLevelFormat::Import(text, "cave.holeway", why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->scene, doc.Text());
    EXPECT_EQ(back->proof, proof);
    EXPECT_EQ(back->name, "Cave run");
  }
  LevelDocument edited(Palette());
  BuildSmallLevel(edited);
  // The proof was stamped over the text before this turn. Were the turn refused, both texts would
  // match and the edited case below would test nothing.
  ASSERT_TRUE(edited.Rotate(edited.Pieces()[0].index, 15, why));
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"no recording", SharedLevelFormat::ExportText({"x", doc.Text(), ""}), "not proven"},
      {"an edited level", SharedLevelFormat::ExportText({"x", edited.Text(), proof}), "another version"},
      {"a broken scene", SharedLevelFormat::ExportText({"x", "{\"objects\": 3}", proof}), "cave.holeway"},
      {"not ours", "hello", "not a shared Holeway level"},
      {"damaged", std::string(SharedLevelFormat::kFilePrefix) + "AAAA", "damaged"},
      {"bad letters", "level=%%%", "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(SharedLevelFormat::Import(c.text, "cave.holeway", why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    // rfind from position 0 can match only at the start, so this means the reason begins with the
    // file's name.
    EXPECT_EQ(why.rfind("cave.holeway", 0), 0u) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  }
}
