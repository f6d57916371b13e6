#pragma once
// Every text key the code looks up, in one place, so that content validation can check
// that both tables have them. Code that looks a text up names its key here (a test scans
// src/ for keys passed as literals that are missing from this list).
#include <string>
#include <string_view>
#include <vector>

namespace bh::TextKeys {

// Version gates (title, stage loading).
inline constexpr std::string_view NEW_VERSION_TITLE = "NEW_VERSION_TITLE";
inline constexpr std::string_view NEW_VERSION_MESSAGE = "NEW_VERSION_MESSAGE";
inline constexpr std::string_view MAINTENANCE_TITLE = "MAINTENANCE_TITLE";
inline constexpr std::string_view MAINTENANCE_MESSAGE = "MAINTENANCE_MESSAGE";
// Main menu title bar and the chapter map.
inline constexpr std::string_view NEWS_MENU = "NEWS_MENU";
// The home page's saved runs.
inline constexpr std::string_view SAVED_RUNS_TITLE = "SAVED_RUNS_TITLE";
inline constexpr std::string_view SAVED_RUNS_EMPTY = "SAVED_RUNS_EMPTY";
inline constexpr std::string_view SAVED_RUN_GOAL = "SAVED_RUN_GOAL";
inline constexpr std::string_view SAVED_RUN_MISS = "SAVED_RUN_MISS";
inline constexpr std::string_view SAVED_RUN_SECONDS = "SAVED_RUN_SECONDS";  ///< holds "0.0"
inline constexpr std::string_view BONUS_BUTTON1 = "BONUS_BUTTON1";
inline constexpr std::string_view BONUS_BUTTON2 = "BONUS_BUTTON2";
inline constexpr std::string_view CHAPTER_TITLE = "CHAPTER_TITLE";
inline constexpr std::string_view STAGE_TITLE = "STAGE_TITLE";
inline constexpr std::string_view NORMAL_MODE_BUTTON = "NORMAL_MODE_BUTTON";
inline constexpr std::string_view EASY_MODE_BUTTON = "EASY_MODE_BUTTON";
inline constexpr std::string_view ITEM_MENU = "ITEM_MENU";
inline constexpr std::string_view SHOP_MENU = "SHOP_MENU";
// The settings window (the code reads these; the rows name their own labels).
inline constexpr std::string_view SETTINGS_LANGUAGE_NAME = "SETTINGS_LANGUAGE_NAME";
inline constexpr std::string_view SETTINGS_ON = "SETTINGS_ON";
inline constexpr std::string_view SETTINGS_OFF = "SETTINGS_OFF";
// Rankings.
inline constexpr std::string_view RANKING_TITLE_RANKING = "RANKING_TITLE_RANKING";
inline constexpr std::string_view RANKING_TITLE_SCORE = "RANKING_TITLE_SCORE";
inline constexpr std::string_view RANKING_TITLE_TIME = "RANKING_TITLE_TIME";
inline constexpr std::string_view RANKING_TITLE_STAGE = "RANKING_TITLE_STAGE";
inline constexpr std::string_view RANKING_TITLE_BONUS = "RANKING_TITLE_BONUS";
inline constexpr std::string_view EASY_MODE_NOTE_TEXT = "EASY_MODE_NOTE_TEXT";
// Login and account windows.
inline constexpr std::string_view NEW_REGISTER_MESSAGE = "NEW_REGISTER_MESSAGE";
inline constexpr std::string_view LOGIN_BUTTON = "LOGIN_BUTTON";
inline constexpr std::string_view MAIL_LOGIN_TITLE = "MAIL_LOGIN_TITLE";
inline constexpr std::string_view MAIL_SIGN_UP_TITLE = "MAIL_SIGN_UP_TITLE";
inline constexpr std::string_view MAIL_REGISTER_TITLE = "MAIL_REGISTER_TITLE";
inline constexpr std::string_view LOGIN_SUCCESS_MESSAGE = "LOGIN_SUCCESS_MESSAGE";
inline constexpr std::string_view LOGIN_FAILED_MESSAGE = "LOGIN_FAILED_MESSAGE";
inline constexpr std::string_view MAIL_REGISTER_SUCCESS_MESSAGE = "MAIL_REGISTER_SUCCESS_MESSAGE";
inline constexpr std::string_view MAIL_REGISTER_FAILED_MESSAGE = "MAIL_REGISTER_FAILED_MESSAGE";
inline constexpr std::string_view MAIL_LOGIN_ERROR1 = "MAIL_LOGIN_ERROR1";
inline constexpr std::string_view MAIL_LOGIN_ERROR3 = "MAIL_LOGIN_ERROR3";
inline constexpr std::string_view MAIL_LOGIN_ERROR4 = "MAIL_LOGIN_ERROR4";
inline constexpr std::string_view MAIL_LOGIN_ERROR5 = "MAIL_LOGIN_ERROR5";
inline constexpr std::string_view MAIL_LOGIN_ERROR6 = "MAIL_LOGIN_ERROR6";
inline constexpr std::string_view MAIL_LOGIN_ERROR7 = "MAIL_LOGIN_ERROR7";
inline constexpr std::string_view MAIL_LOGIN_ERROR8 = "MAIL_LOGIN_ERROR8";
inline constexpr std::string_view ACCOUNT_DELETE_BUTTON = "ACCOUNT_DELETE_BUTTON";
inline constexpr std::string_view ACCOUNT_DELETE_CANCEL_BUTTON = "ACCOUNT_DELETE_CANCEL_BUTTON";
inline constexpr std::string_view ACCOUNT_DELETE_MESSAGE = "ACCOUNT_DELETE_MESSAGE";
inline constexpr std::string_view ACCOUNT_DELETE_CANCEL_MESSAGE = "ACCOUNT_DELETE_CANCEL_MESSAGE";
// Tutorial.
inline constexpr std::string_view EASY_MODE_INTRODUCTION = "EASY_MODE_INTRODUCTION";
inline constexpr int TUTORIAL_MESSAGE_COUNT = 20;
/// "TUTORIAL_MESSAGE1" … "TUTORIAL_MESSAGE20".
[[nodiscard]] inline std::string TutorialMessage(int n) { return "TUTORIAL_MESSAGE" + std::to_string(n); }
// The stage's knob: what the next touch does, and how the stage ended.
inline constexpr std::string_view KNOB_JUMP = "KNOB_JUMP";
inline constexpr std::string_view KNOB_STICK = "KNOB_STICK";
inline constexpr std::string_view KNOB_MISS = "KNOB_MISS";
inline constexpr std::string_view KNOB_GOAL = "KNOB_GOAL";
// Stage result, miss and clear-conditions windows.
inline constexpr std::string_view COIN = "COIN";
inline constexpr std::string_view DIAMOND = "DIAMOND";
/// Between a label and its figure ("Coins: 12", "コイン：12").
inline constexpr std::string_view VALUE_SEPARATOR = "VALUE_SEPARATOR";
inline constexpr std::string_view CLEAR_CONDITIONS_TITLE = "CLEAR_CONDITIONS_TITLE";
inline constexpr std::string_view CLEAR_CONDITIONS_CONTENT_1 = "CLEAR_CONDITIONS_CONTENT_1";
inline constexpr std::string_view CLEAR_CONDITIONS_CONTENT_2 = "CLEAR_CONDITIONS_CONTENT_2";
inline constexpr std::string_view CLEAR_CONDITIONS_TITLE_NORMAL = "CLEAR_CONDITIONS_TITLE_NORMAL";
inline constexpr std::string_view CLEAR_CONDITIONS_1 = "CLEAR_CONDITIONS_1";
inline constexpr std::string_view CLEAR_CONDITIONS_2 = "CLEAR_CONDITIONS_2";
inline constexpr std::string_view CLEAR_CONDITIONS_3 = "CLEAR_CONDITIONS_3";
inline constexpr std::string_view CLEAR_CONDITIONS_REWARDS = "CLEAR_CONDITIONS_REWARDS";
// Chapter and bonus stage start windows.
inline constexpr int CHAPTER_COUNT = 10;
/// "CHAPTER1_TITLE" … "CHAPTER10_TITLE".
[[nodiscard]] inline std::string ChapterTitle(int chapter) { return "CHAPTER" + std::to_string(chapter) + "_TITLE"; }
inline constexpr int BONUS_STAGE_COUNT = 2;
/// "BONUS_STAGE_TITLE1", "BONUS_STAGE_TITLE2".
[[nodiscard]] inline std::string BonusStageTitle(int stage) { return "BONUS_STAGE_TITLE" + std::to_string(stage); }
// Lives.
inline constexpr std::string_view LIFE_RECOVERY_REMAIN_TIME = "LIFE_RECOVERY_REMAIN_TIME";  ///< holds "00:00"
inline constexpr std::string_view LIFE_RECOVERY_MESSAGE = "LIFE_RECOVERY_MESSAGE";
inline constexpr std::string_view STOP_VIDEO_MESSAGE = "STOP_VIDEO_MESSAGE";
inline constexpr std::string_view VIDEO_NOT_AVAILABLE_MESSAGE = "VIDEO_NOT_AVAILABLE_MESSAGE";
// Shop, purchases and video rewards.
inline constexpr std::string_view NOT_ENOUGHT_GEM = "NOT_ENOUGHT_GEM";
inline constexpr std::string_view BUY_COMPLETE_MESSAGE = "BUY_COMPLETE_MESSAGE";
inline constexpr std::string_view BUY_CANCEL_MESSAGE = "BUY_CANCEL_MESSAGE";
inline constexpr std::string_view GET_REWARD_MESSAGE = "GET_REWARD_MESSAGE";
inline constexpr std::string_view ERROR_REWARD_MESSAGE = "ERROR_REWARD_MESSAGE";
inline constexpr std::string_view REMAIN_TIME = "REMAIN_TIME";
inline constexpr std::string_view AD_PLAYER_TITLE = "AD_PLAYER_TITLE";
inline constexpr std::string_view AD_BANNER_TEXT = "AD_BANNER_TEXT";
inline constexpr std::string_view STORE_CONFIRM_TITLE = "STORE_CONFIRM_TITLE";
inline constexpr std::string_view STORE_CONFIRM_BUY = "STORE_CONFIRM_BUY";
inline constexpr std::string_view STORE_CONFIRM_CANCEL = "STORE_CONFIRM_CANCEL";
inline constexpr std::string_view PRICE_FREE = "PRICE_FREE";  ///< the price of the shop's video entry
// Items: names and descriptions by item type, and the item window's state messages.
inline constexpr std::string_view FULL_LIFE_ITEM = "FULL_LIFE_ITEM";
inline constexpr std::string_view USE_FULL_LIFE_MESSAGE = "USE_FULL_LIFE_MESSAGE";
inline constexpr std::string_view FULL_HEALTH_ITEM = "FULL_HEALTH_ITEM";
inline constexpr std::string_view FULL_HEALTH_ITEM_EXPLAIN = "FULL_HEALTH_ITEM_EXPLAIN";
inline constexpr std::string_view STAR_ITEM = "STAR_ITEM";
inline constexpr std::string_view STAR_ITEM_EXPLAIN = "STAR_ITEM_EXPLAIN";
inline constexpr std::string_view ITEM_USE_USING = "ITEM_USE_USING";
inline constexpr std::string_view ITEM_USED_MESSAGE = "ITEM_USED_MESSAGE";
inline constexpr std::string_view ITEM_USE_MESSSAGE1 = "ITEM_USE_MESSSAGE1";
inline constexpr std::string_view ITEM_USE_MESSSAGE2 = "ITEM_USE_MESSSAGE2";
inline constexpr std::string_view ITEM_USE_MESSSAGE3 = "ITEM_USE_MESSSAGE3";
// Store review.
inline constexpr std::string_view STORE_REVIEW_CONTENT_1 = "STORE_REVIEW_CONTENT_1";
inline constexpr std::string_view STORE_REVIEW_CONTENT_2 = "STORE_REVIEW_CONTENT_2";
inline constexpr std::string_view REVIEW_WINDOW_TITLE = "REVIEW_WINDOW_TITLE";
inline constexpr std::string_view REVIEW_WINDOW_SEND = "REVIEW_WINDOW_SEND";
inline constexpr std::string_view REVIEW_WINDOW_LATER = "REVIEW_WINDOW_LATER";

/// Every key above, the numbered families spelled out, in this order.
[[nodiscard]] std::vector<std::string> CodeTextKeys();

}  // namespace bh::TextKeys
