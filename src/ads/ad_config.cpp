/*
 * Turns JSON text into the ad settings records and an AdConfig back into JSON. ParseDocument
 * checks the text and calls the FromJson overload of the wanted record, which calls Read for each
 * member; Read picks a strict conversion by the member's C++ type and goes back into FromJson for
 * nested records and lists. Failures travel as exceptions that gain the member's name at each
 * level, and ParseDocument turns them into an error text. Writing goes the other way through small
 * helpers that build one JSON value each.
 */
#include "ads/ad_config.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qor::ad {

namespace {

using nlohmann::json;

// Reads i_name into o_value when present; a wrong type throws (the whole document fails).
template <class T>
void Read(const json& i_json, const char* i_name, T& o_value);

// A whole number that fits 32 bits; anything else is refused rather than wrapped.
std::int32_t ToInt32(const json& i_json) {
  // Has to come before the signed test, because is_number_integer() is also true for unsigned
  // numbers. Read as int64, 18446744073709551615 would become -1 and pass the range check.
  if (i_json.is_number_unsigned()) {
    const auto value = i_json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::invalid_argument("number out of range");
    }
    return static_cast<std::int32_t>(value);
  }
  if (i_json.is_number_integer()) {
    const auto value = i_json.get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
      throw std::invalid_argument("number out of range");
    }
    return static_cast<std::int32_t>(value);
  }
  // Reached by text, booleans, null and numbers written with a fraction or exponent: 3.0 is
  // refused although its value is whole.
  throw std::invalid_argument("expected a whole number");
}

// A finite number that fits a float.
float ToFloat(const json& i_json) {
  if (!i_json.is_number()) throw std::invalid_argument("expected a number");
  const auto value = i_json.get<double>();
  // Checked while still a double, since converting a value beyond the float range is undefined.
  // 1e39 is refused here; 0.1 passes and is rounded to the nearest float.
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw std::invalid_argument("number out of range");
  }
  return static_cast<float>(value);
}

double ToDouble(const json& i_json) {
  if (!i_json.is_number()) throw std::invalid_argument("expected a number");
  const auto value = i_json.get<double>();
  if (!std::isfinite(value)) throw std::invalid_argument("number out of range");
  return value;
}

// Enumerations need their own reader because Read has no branch for them: they are neither
// arithmetic nor records. An absent name leaves o_value at its default.
template <class E>
void ReadEnum(const json& i_json, const char* i_name, E& o_value) {
  auto it = i_json.find(i_name);
  if (it == i_json.end()) return;
  try {
    o_value = static_cast<E>(ToInt32(*it));
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string(i_name) + ": " + e.what());
  }
}

void FromJson(const json& i_json, BaseAdUnit& o_unit) {
  Read(i_json, "key", o_unit.key);
  Read(i_json, "androidAdId", o_unit.androidAdId);
  Read(i_json, "iosAdId", o_unit.iosAdId);
}
void FromJson(const json& i_json, BannerAdUnit& o_unit) {
  // The cast selects the BaseAdUnit overload. Without it the call would resolve to this same
  // function and never end.
  FromJson(i_json, static_cast<BaseAdUnit&>(o_unit));
  ReadEnum(i_json, "position", o_unit.position);
}
void FromJson(const json& i_json, AdmobBannerUnit& o_unit) {
  // Goes up one step only: the BannerAdUnit overload reads position and itself calls the
  // BaseAdUnit one for the key and ids.
  FromJson(i_json, static_cast<BannerAdUnit&>(o_unit));
  ReadEnum(i_json, "size", o_unit.size);
}
void FromJson(const json& i_json, Admob& o_value) {
  Read(i_json, "appId", o_value.appId);
  Read(i_json, "rewardeds", o_value.rewardeds);
  Read(i_json, "interstitials", o_value.interstitials);
  Read(i_json, "banners", o_value.banners);
}
void FromJson(const json& i_json, UnityAd& o_value) {
  Read(i_json, "gameId", o_value.gameId);
  Read(i_json, "videoPlacementId", o_value.videoPlacementId);
  Read(i_json, "rewardedPlacementId", o_value.rewardedPlacementId);
}
void FromJson(const json& i_json, VungleAdUnit& o_value) {
  Read(i_json, "appId", o_value.appId);
  Read(i_json, "defaultPlacementId", o_value.defaultPlacementId);
}
void FromJson(const json& i_json, FbAd& o_value) {
  Read(i_json, "interstitials", o_value.interstitials);
  Read(i_json, "banners", o_value.banners);
  Read(i_json, "rewardeds", o_value.rewardeds);
  Read(i_json, "nativeAds", o_value.nativeAds);
}
// Providers stand in their lists as bare numbers, so this overload converts the value itself
// instead of looking up members.
void FromJson(const json& i_json, ProviderID& o_value) { o_value = static_cast<ProviderID>(ToInt32(i_json)); }
void FromJson(const json& i_json, Profile& o_value) {
  Read(i_json, "interstitial", o_value.interstitial);
  Read(i_json, "rewarded", o_value.rewarded);
  Read(i_json, "banner", o_value.banner);
}
void FromJson(const json& i_json, InterstitialLimitation& o_value) {
  Read(i_json, "enableTimeLimit", o_value.enableTimeLimit);
  Read(i_json, "delayFromStartApp", o_value.delayFromStartApp);
  Read(i_json, "delayFromFirstOpen", o_value.delayFromFirstOpen);
  Read(i_json, "between2AdsLimited", o_value.between2AdsLimited);
  Read(i_json, "enableSkip", o_value.enableSkip);
  Read(i_json, "skipStep", o_value.skipStep);
  Read(i_json, "requiredInternet", o_value.requiredInternet);
}
void FromJson(const json& i_json, AdConfig& o_value) {
  Read(i_json, "version", o_value.version);
  Read(i_json, "androidProfile", o_value.androidProfile);
  Read(i_json, "iosProfile", o_value.iosProfile);
  Read(i_json, "admob", o_value.admob);
  Read(i_json, "androidUnityAd", o_value.androidUnityAd);
  Read(i_json, "iosUnityAd", o_value.iosUnityAd);
  Read(i_json, "vungleAndroid", o_value.vungleAndroid);
  Read(i_json, "vungleIOS", o_value.vungleIOS);
  Read(i_json, "fbAd", o_value.fbAd);
  Read(i_json, "requestTimeOut", o_value.requestTimeOut);
  Read(i_json, "waitForFailedRequest", o_value.waitForFailedRequest);
  Read(i_json, "adExpiration", o_value.adExpiration);
  Read(i_json, "interLimit", o_value.interLimit);
  ReadEnum(i_json, "interstitialProfileMode", o_value.interstitialProfileMode);
  ReadEnum(i_json, "bannerProfileMode", o_value.bannerProfileMode);
  ReadEnum(i_json, "rewardedProfileMode", o_value.rewardedProfileMode);
}
void FromJson(const json& i_json, AdsMasterSetting& o_value) {
  Read(i_json, "config", o_value.config);
  Read(i_json, "activeRemoteConfig", o_value.activeRemoteConfig);
  Read(i_json, "remoteConfigUrl", o_value.remoteConfigUrl);
  Read(i_json, "remoteCacheExpiration", o_value.remoteCacheExpiration);
  Read(i_json, "activeTextMeshPro", o_value.activeTextMeshPro);
  Read(i_json, "zeroTimeScale", o_value.zeroTimeScale);
  Read(i_json, "admobDebug", o_value.admobDebug);
  Read(i_json, "useAdmobTestAds", o_value.useAdmobTestAds);
  Read(i_json, "unityAdDebug", o_value.unityAdDebug);
  // Member names are matched exactly, including the capital first letter here and below; a name in
  // another case counts as absent and the default stays.
  Read(i_json, "EnableShowAdOnAppResume", o_value.EnableShowAdOnAppResume);
  Read(i_json, "AppResumeInterstitialKey", o_value.AppResumeInterstitialKey);
}

// Replaces the list rather than adding to it, so an empty array gives an empty list. Unit types
// without an overload of their own use the nearest base: AdmobRewardedAdUnit is read as
// BaseAdUnit, FBBannerAdUnit as BannerAdUnit with its position. An overload for a new element type
// must be declared above this template, because functions in an unnamed namespace are not found by
// argument-dependent lookup later on.
template <class T>
void FromJson(const json& i_json, std::vector<T>& o_list) {
  if (!i_json.is_array()) throw std::invalid_argument("expected an array");
  o_list.clear();
  for (const json& item : i_json) {
    T value{};
    FromJson(item, value);
    o_list.push_back(value);
  }
}

// find() on a JSON value that is not an object finds nothing, which would look like a record with
// all members absent. The check makes "admob": 5 an error instead of a default Admob.
template <class T>
void FromObject(const json& i_json, T& o_value) {
  if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>) {
    if (!i_json.is_object()) throw std::invalid_argument("expected an object");
  }
  FromJson(i_json, o_value);
}

template <class T>
void Read(const json& i_json, const char* i_name, T& o_value) {
  auto it = i_json.find(i_name);
  // Only a missing member keeps the default. One that is present as null goes on and fails its
  // type check.
  if (it == i_json.end()) return;
  try {
    if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
      // Strictly typed: a number where text belongs (or text where a number does) fails.
      if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) throw std::invalid_argument("expected text");
        o_value = it->get<T>();
      } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw std::invalid_argument("expected true or false");
        o_value = it->get<T>();
      } else if constexpr (std::is_same_v<T, std::int32_t>) {
        o_value = ToInt32(*it);
      } else if constexpr (std::is_same_v<T, float>) {
        o_value = ToFloat(*it);
      } else {
        // Makes a field of a new type, such as a 64-bit integer, stop the build instead of being
        // read as a double.
        static_assert(std::is_same_v<T, double>, "a field type the reader does not know");
        o_value = ToDouble(*it);
      }
    } else if constexpr (requires { o_value.begin(); }) {
      // Taken by the vectors. Strings have begin() too, so they must be sorted out by the branch
      // above first.
      FromJson(*it, o_value);
    } else {
      FromObject(*it, o_value);
    }
  } catch (const std::exception& e) {
    // Each level puts its own name in front, so the text gives the path: a number as the app id in
    // a settings document ends up as "config: admob: appId: expected text". List items add no
    // index.
    throw std::invalid_argument(std::string(i_name) + ": " + e.what());
  }
}

template <class T>
std::optional<T> ParseDocument(std::string_view i_json, std::string& o_error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value to
  // test for. The nullptr means no parser callback.
  const json document = json::parse(i_json, nullptr, false);
  if (document.is_discarded()) {
    o_error = "not JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    o_error = "not a JSON object";
    return std::nullopt;
  }
  try {
    // Filled locally and returned only when every read succeeded, so a caller never receives a
    // half-read record. o_error is written only on failure.
    T value{};
    FromJson(document, value);
    return value;
  } catch (const std::exception& e) {
    o_error = e.what();
    return std::nullopt;
  }
}

json UnitJson(const BaseAdUnit& i_unit) {
  return json{{"key", i_unit.key}, {"androidAdId", i_unit.androidAdId}, {"iosAdId", i_unit.iosAdId}};
}

// Starts from the members common to all units and adds the rest by type at compile time. An
// AdmobBannerUnit passes both tests and gets position and size; a rewarded unit gets neither.
template <class T>
json UnitsJson(const std::vector<T>& i_units) {
  // Starting from array() makes an empty list come out as [], which the reader accepts. A default
  // json value would be null and fail there with "expected an array".
  json out = json::array();
  for (const T& unit : i_units) {
    json item = UnitJson(unit);
    if constexpr (std::is_base_of_v<BannerAdUnit, T>) item["position"] = static_cast<std::int32_t>(unit.position);
    if constexpr (std::is_same_v<T, AdmobBannerUnit>) item["size"] = static_cast<std::int32_t>(unit.size);
    out.push_back(item);
  }
  return out;
}

json ProvidersJson(const std::vector<ProviderID>& i_list) {
  json out = json::array();
  for (ProviderID id : i_list) out.push_back(static_cast<std::int32_t>(id));
  return out;
}

json ProfileJson(const Profile& i_profile) {
  return json{{"interstitial", ProvidersJson(i_profile.interstitial)},
              {"rewarded", ProvidersJson(i_profile.rewarded)},
              {"banner", ProvidersJson(i_profile.banner)}};
}

}  // namespace

std::optional<AdConfig> ParseAdConfig(std::string_view i_json, std::string& o_error) {
  return ParseDocument<AdConfig>(i_json, o_error);
}

std::optional<AdsMasterSetting> ParseAdsMasterSetting(std::string_view i_json, std::string& o_error) {
  return ParseDocument<AdsMasterSetting>(i_json, o_error);
}

// The Unity, Vungle and Facebook records are not written, so reading this text back gives them
// their defaults. Float members are widened to double without loss and return as the same float:
// 0.1f may print with many digits, but narrows to 0.1f again.
std::string ToJson(const AdConfig& i_config) {
  const InterstitialLimitation& limit = i_config.interLimit;
  // The library makes an object of a brace list only when each element is a pair starting with a
  // string; otherwise it becomes an array. Keep that shape when adding members.
  const json document{
      {"version", i_config.version},
      {"androidProfile", ProfileJson(i_config.androidProfile)},
      {"iosProfile", ProfileJson(i_config.iosProfile)},
      {"admob",
       {{"appId", i_config.admob.appId},
        {"rewardeds", UnitsJson(i_config.admob.rewardeds)},
        {"interstitials", UnitsJson(i_config.admob.interstitials)},
        {"banners", UnitsJson(i_config.admob.banners)}}},
      {"requestTimeOut", i_config.requestTimeOut},
      {"waitForFailedRequest", i_config.waitForFailedRequest},
      {"adExpiration", i_config.adExpiration},
      {"interLimit",
       {{"enableTimeLimit", limit.enableTimeLimit},
        {"delayFromStartApp", limit.delayFromStartApp},
        {"delayFromFirstOpen", limit.delayFromFirstOpen},
        {"between2AdsLimited", limit.between2AdsLimited},
        {"enableSkip", limit.enableSkip},
        {"skipStep", limit.skipStep},
        {"requiredInternet", limit.requiredInternet}}},
      {"interstitialProfileMode", static_cast<std::int32_t>(i_config.interstitialProfileMode)},
      {"bannerProfileMode", static_cast<std::int32_t>(i_config.bannerProfileMode)},
      {"rewardedProfileMode", static_cast<std::int32_t>(i_config.rewardedProfileMode)},
  };
  // dump() throws on strings that are not valid UTF-8. Strings that came in through the parser
  // have already passed that check; ones set in code must meet it too.
  return document.dump();
}

}  // namespace qor::ad
