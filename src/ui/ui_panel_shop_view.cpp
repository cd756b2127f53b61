/*
 * Builds the shop's node tree and wires it to its controller. Build makes the frame, attaches
 * UIPanelShopMain2 and creates four tabs with one page each; the page builders then fill the first
 * three pages with rows from MakeRow. Widgets the shop changes later are handed over through its
 * public fields, so the shop component has to exist before any page is built. Prices and captions
 * are read once, during the build. The tab index ties everything together: it selects the button,
 * its image and its page.
 */
#include "ui/ui_panel_shop_view.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/store_credit.hpp"
#include "services/test_store.hpp"
#include "ui/ui_buy_enable_checker.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_panel_shop_main2.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;
using engine::Node;

constexpr Color kTextColour{0.9f, 0.9f, 0.95f, 1.f};
constexpr Color kDescColour{0.7f, 0.7f, 0.78f, 1.f};
constexpr Color kBuyColour{0.3f, 0.72f, 0.35f, 1.f};
constexpr Color kRubyColour{1.f, 0.45f, 0.6f, 1.f};
// Seven rows fit the page also when the plate is shortened for the banner.
constexpr float kRowHeight = 96.f;
// Added to kRowHeight this gives a step of 100 from one row to the next.
constexpr float kRowGap = 4.f;

std::string Term(const char* i_term) { return engine::Localization::Get(i_term); }

// Pointers to the parts of one entry, returned so that the page builders can add callbacks or pass
// single widgets on to the shop.
struct Row {
  Node* node = nullptr;
  engine::ui::Text* title = nullptr;
  engine::ui::Image* icon = nullptr;
  engine::ui::Text* desc = nullptr;
  engine::ui::Button* button = nullptr;
};

// One entry: icon, title and description on the left, the buy button on the right.
Row MakeRow(Node* i_page, const std::string& i_name, int i_index, const char* i_sprite, const std::string& i_title,
            const std::string& i_desc, const std::string& i_caption) {
  Row row;
  // Rows hang from the page's top edge, since anchor and pivot are both at its top centre. Row 0
  // starts at -20, row 1 at -120 and row 6 at -620, which ends at -716.
  const float y = -20.f - static_cast<float>(i_index) * (kRowHeight + kRowGap);
  row.node = uiw::Child(i_page, i_name, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, y}, {640.f, kRowHeight});
  row.node->rect().pivot = {0.5f, 1.f};
  // The backing and the icon are only decoration, so they are kept out of pointer hit tests.
  uiw::AddImage(row.node, "UI/PanelDark", panelui::kRowBack)->raycastTarget = false;
  row.icon = uiw::AddImage(uiw::Child(row.node, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {60.f, 0.f}, {84.f, 84.f}), i_sprite,
                           Color::white());
  row.icon->raycastTarget = false;
  // Between the icon and the buy button: 110 to 450 of the row's 640.
  row.title = uiw::AddText(uiw::Child(row.node, "TextTitle", {0.f, 1.f}, {1.f, 1.f}, {-40.f, -28.f}, {-300.f, 40.f}),
                           28, kTextColour, i_title);
  row.title->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  row.desc = uiw::AddText(uiw::Child(row.node, "TextDesc", {0.f, 0.f}, {1.f, 0.f}, {-40.f, 30.f}, {-300.f, 48.f}), 18,
                          kDescColour, i_desc);
  row.desc->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  row.desc->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  // Centred 90 in from the right edge and 160 wide, it covers 470 to 630 of the row's 640, clear
  // of the texts that end at 450.
  Node* buy = uiw::Child(row.node, "BtnBuy", {1.f, 0.5f}, {1.f, 0.5f}, {-90.f, 0.f}, {160.f, 84.f});
  row.button = uiw::AddButton(buy, "UI/Button", kBuyColour, i_caption, 26);
  return row;
}

// A priced entry: its caption is the ruby price, and an enabler greys it when unaffordable.
UIBuyEnableChekcer* Priced(Row& io_row, int32_t i_price) {
  // The enabler sits on the row's own node and gets copies of the price and the widget pointers.
  // Changing a price field of the shop after the build therefore alters neither this check nor the
  // caption.
  auto* check = io_row.node->AddComponent<UIBuyEnableChekcer>();
  check->_price = i_price;
  check->_button = io_row.button;
  check->_textTitle = io_row.title;
  check->_imageIcon = io_row.icon;
  return check;
}

// A price of 100 gives "100", a space and the translated ruby term.
std::string RubyCaption(int32_t i_price) { return numfmt::Format(i_price, "n0") + " " + Term("TEXT_RUBY"); }

// All pages fill the same body, so each starts inactive; otherwise they would be drawn on top of
// one another.
Node* MakePage(Node* i_body, const char* i_name) {
  Node* page = uiw::Fill(i_body, i_name);
  page->SetActive(false);
  return page;
}

void BuildRubyPage(Node* i_page, UIPanelShopMain2* i_shop) {
  int index = 0;
  for (const TestStore::Product& product : TestStore::Products()) {
    // The ruby count is looked up by product id in StoreCredit, while the money price shown on the
    // button comes from the product itself.
    const int32_t rubies = StoreCredit::RubiesOf(product.id);
    // An own copy of the id, which the callback captures by value because it runs long after this
    // loop has ended.
    const std::string productId(product.id);
    Row row = MakeRow(i_page, "Pack_" + productId, index++, "Image/CoinCrystal",
                      numfmt::Format(rubies, "n0") + " " + Term("TEXT_RUBY"), Term("TEXT_SHOP_PACK_DESC"),
                      std::string(product.price));
    row.button->onClick.Add(i_shop, [i_shop, productId] { i_shop->OnClickRubyPack(productId); });
  }
  // After the loop, index equals the number of packs, so the video row follows the last pack. Up
  // to six packs keep the page within its seven rows. The description is left empty because that
  // text serves as the cooldown display.
  Row video = MakeRow(i_page, "RewardMovie", index, "UI/Play", Term("TEXT_SHOP_VIDEO"), {}, Term("TEXT_SHOP_WATCH"));
  video.button->onClick.Add<&UIPanelShopMain2::OnClickRewardMovie>(i_shop);
  // Both pointers let the shop reach this row after the build: the button and the text for the
  // waiting time.
  i_shop->_btnReward = video.button;
  i_shop->_coolTimeText = video.desc;
}

// Fills the potion page from a table, so the order of its entries is the order on screen. The
// prices come from the shop's fields, and each click is a pointer to a member function of the
// shop.
void BuildPotionPage(Node* i_page, UIPanelShopMain2* i_shop) {
  struct Potion {
    const char* name;
    const char* sprite;
    const char* title;
    const char* desc;
    int32_t price;
    void (UIPanelShopMain2::*click)();
  };
  const std::array<Potion, 6> potions{{
      {"PotionPower", "Image/Potion/bottle_fire", "TEXT_POTION_POWER", "TEXT_POTION_POWER_DESC",
       i_shop->_pricePotionPow, &UIPanelShopMain2::OnClickPotionBuff},
      {"PotionSpeed", "Image/Potion/bottle_leaf", "TEXT_POTION_SPEED", "TEXT_POTION_SPEED_DESC",
       i_shop->_pricePotionSpd, &UIPanelShopMain2::OnClickPotionSpeed},
      {"PotionGold", "UI/Potion", "TEXT_POTION_GOLD", "TEXT_POTION_GOLD_DESC", i_shop->_pricePotionGold,
       &UIPanelShopMain2::OnClickPotionGold},
      {"PotionExp", "UI/Potion", "TEXT_POTION_EXP", "TEXT_POTION_EXP_DESC", i_shop->_pricePotionExp,
       &UIPanelShopMain2::OnClickPotionExp},
      {"PotionRage", "UI/Flame", "TEXT_POTION_RAGE", "TEXT_POTION_RAGE_DESC", i_shop->_pricePotionRage,
       &UIPanelShopMain2::OnClickRagePotion},
      {"PotionAntidote", "UI/Potion", "TEXT_POTION_ANTIDOTE", "TEXT_POTION_ANTIDOTE_DESC",
       i_shop->_pricePotionAntidote, nullptr},
  }};
  for (std::size_t i = 0; i < potions.size(); ++i) {
    const Potion& potion = potions[i];
    Row row = MakeRow(i_page, potion.name, static_cast<int>(i), potion.sprite, Term(potion.title), Term(potion.desc),
                      RubyCaption(potion.price));
    UIBuyEnableChekcer* check = Priced(row, potion.price);
    if (potion.click != nullptr) {
      // Copied out of the table, which is a local array and gone by the time the button is
      // clicked.
      auto click = potion.click;
      row.button->onClick.Add(i_shop, [i_shop, click] { (i_shop->*click)(); });
    } else {
      // A null click marks the antidote, whose enabler goes to the shop instead of a callback
      // being added. A second entry with a null click would overwrite this pointer.
      i_shop->_checkAntidote = check;
    }
  }
}

void BuildGoldPage(Node* i_page, UIPanelShopMain2* i_shop) {
  Row exchange = MakeRow(i_page, "Exchange", 0, "Image/CoinGold", Term("TEXT_SHOP_EXCHANGE"), {},
                         RubyCaption(UIPanelShopMain2::kExchangePrice));
  // The returned enabler is not needed here: it lives on the row's node and the shop has no field
  // for it.
  Priced(exchange, UIPanelShopMain2::kExchangePrice);
  exchange.button->onClick.Add<&UIPanelShopMain2::OnClickRubyChange>(i_shop);
  // The description was created empty; through this pointer the shop can write the gold
  // information into it.
  i_shop->_textGoldInfo = exchange.desc;

  Row menuAds = MakeRow(i_page, "DeleteMenuAds", 1, "UI/Menu", Term("TEXT_SHOP_NOADS_MENU"),
                        Term("TEXT_SHOP_NOADS_MENU_DESC"), RubyCaption(i_shop->_priceAdsMenu));
  // Unlike the exchange, the two ad removals keep their enablers in the shop, whose DeleteAds
  // takes one as an argument.
  i_shop->_checkAdsMenu = Priced(menuAds, i_shop->_priceAdsMenu);
  menuAds.button->onClick.Add<&UIPanelShopMain2::OnClickDeleteMenuAds>(i_shop);

  Row bannerAds = MakeRow(i_page, "DeleteBannerAds", 2, "UI/Frame", Term("TEXT_SHOP_NOADS_BANNER"),
                          Term("TEXT_SHOP_NOADS_BANNER_DESC"), RubyCaption(i_shop->_priceAdsBanner));
  i_shop->_checkAdsBanner = Priced(bannerAds, i_shop->_priceAdsBanner);
  bannerAds.button->onClick.Add<&UIPanelShopMain2::OnclickDeleteBannerAds>(i_shop);
}

// The house ad under the pages: two entries of our own games.
void BuildHouseAd(Node* i_back) {
  // Centred 75 above the plate's foot and 110 high, it spans 20 to 130. The page body begins at
  // 140, so a change of height here must be matched there.
  Node* ad = uiw::Child(i_back, "PanelAds", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 75.f}, {640.f, 110.f});
  uiw::AddImage(ad, "UI/PanelDark", {0.2f, 0.16f, 0.3f, 0.95f});
  // The button sits on the plate's node, so the whole ad is the click area. That is why the plate
  // image keeps its raycast setting while the banner's is switched off.
  auto* button = ad->AddComponent<engine::ui::Button>();
  auto* ads = ad->AddComponent<UIPanelAds>();
  ads->_imageBanner = uiw::AddImage(uiw::Child(ad, "Banner", {0.f, 0.5f}, {0.f, 0.5f}, {65.f, 0.f}, {96.f, 96.f}),
                                    "UI/Star", Color::white());
  ads->_imageBanner->raycastTarget = false;
  ads->_textName = uiw::AddText(uiw::Child(ad, "TextName", {0.f, 1.f}, {1.f, 1.f}, {60.f, -30.f}, {-160.f, 40.f}), 26,
                                kTextColour);
  ads->_textName->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  ads->_textDesc = uiw::AddText(uiw::Child(ad, "TextDesc", {0.f, 0.f}, {1.f, 0.f}, {60.f, 36.f}, {-160.f, 56.f}), 20,
                                kDescColour);
  ads->_textDesc->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  ads->_textDesc->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  // Names and descriptions are stored as localization terms, not as translated text. UIPanelAds
  // draws index 0 or 1, so the list must hold at least two entries.
  ads->_listADSInfo = {
      {"TEXT_HOUSEAD_NAME_0", "TEXT_HOUSEAD_DESC_0", "https://example.com/rockbreaker", true, "UI/Star"},
      {"TEXT_HOUSEAD_NAME_1", "TEXT_HOUSEAD_DESC_1", "https://example.com/rockbreaker", true, "UI/Gem"},
  };
  button->onClick.Add<&UIPanelAds::OnClick>(ads);
}

}  // namespace

// Returns the panel's root node. The shop component is added right after the frame because the tab
// callbacks and the page builders all capture or fill it.
Node* UIPanelShopView::Build(Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelShop", Term("TEXT_SHOP"));
  Node* back = frame.back;
  auto* shop = frame.panel->AddComponent<UIPanelShopMain2>();

  // The player's rubies under the title.
  Node* coins = uiw::Child(back, "Rubies", {1.f, 1.f}, {1.f, 1.f}, {-60.f, -115.f}, {200.f, 50.f});
  // With the pivot on the right edge, the box ends 60 in from the plate's right side and extends
  // 200 to the left.
  coins->rect().pivot = {1.f, 0.5f};
  uiw::AddImage(coins, "UI/CurrencyBack", {0.f, 0.f, 0.f, 0.45f})->raycastTarget = false;
  uiw::AddImage(uiw::Child(coins, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {26.f, 0.f}, {40.f, 40.f}), "Image/CoinCrystal",
                Color::white())
      ->raycastTarget = false;
  auto* coin = coins->AddComponent<UIPanelCoin>();
  coin->_text = uiw::AddText(uiw::Child(coins, "Text", {0.f, 0.f}, {1.f, 1.f}, {20.f, 0.f}, {-50.f, 0.f}), 28,
                             kRubyColour);
  // The shop gets the ruby counter so that it can reach it after a purchase or a spend.
  shop->_panelCoin = coin;

  // Tabs hang from the top centre; SelectPanel places and sizes them.
  Node* tabBar = uiw::Child(back, "Tabs", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -185.f}, {620.f, 80.f});
  // 235 from the plate's top (title, rubies, tabs), 140 from its foot (the house ad).
  Node* body = uiw::Child(back, "Body", {0.f, 0.f}, {1.f, 1.f}, {0.f, -47.5f}, {0.f, -375.f});
  // This array and kPageNames run in parallel. The position is also the number given to
  // OnClickTap, and the last one, 3, equals kTabCostume, so reordering the tabs means changing
  // that constant and the page builder calls too.
  static constexpr std::array<const char*, 4> kTabTerms{"TEXT_RUBY", "TEXT_POTION", "TEXT_GOLD", "TEXT_COSTUME"};
  static constexpr std::array<const char*, 4> kPageNames{"PageRuby", "PagePotion", "PageGold", "PageCostume"};
  for (std::size_t k = 0; k < kTabTerms.size(); ++k) {
    Node* tab = uiw::Child(tabBar, std::string("Tab") + std::to_string(k), {0.5f, 0.f}, {0.5f, 0.f}, {}, {146.f, 70.f});
    tab->rect().pivot = {0.5f, 0.f};
    engine::ui::Button* button = uiw::AddButton(tab, "UI/Tab", Color::white(), Term(kTabTerms[k]), 26);
    // A copy for the callback, so that each tab keeps its own number.
    const int index = static_cast<int>(k);
    button->onClick.Add(shop, [shop, index] { shop->OnClickTap(index); });
    // The three lists grow together, once per pass, so index k means the same tab in all of them.
    shop->_rtTapButton.push_back(tab);
    shop->_imageButtonBack.push_back(tab->GetComponent<engine::ui::Image>());
    shop->_objSubPanel.push_back(MakePage(body, kPageNames[k]));
  }
  // The builders address pages by position and need the loop above to have created them all.
  BuildRubyPage(shop->_objSubPanel[0], shop);
  BuildPotionPage(shop->_objSubPanel[1], shop);
  BuildGoldPage(shop->_objSubPanel[2], shop);
  BuildHouseAd(back);
  // Comes last, when the tabs and pages are all in the shop's lists. It makes the ruby tab the
  // first one chosen.
  shop->SelectPanel(0);
  return frame.panel;
}

}  // namespace rb
