#pragma once
// The texts of the online panels. The gift-code dialog's texts are stored shaped (presentation
// forms in display order) and shown as they are; the labels are logical text, shaped when drawn.
#include <string_view>

namespace kb::online::texts {

inline constexpr std::string_view GiftHeaderOk = "!ﺪﺷ ﺪﯿﯾﺎﺗ ﻪﯾﺪﻫ ﺪﻛ";
inline constexpr std::string_view GiftMessageOk = " ﺪﺷ ﻪﻓﺎﺿﺍ ﺎﻤﺷ ﺏﺎﺴﺣ ﻪﺑ ﺖﯿﻘﻓﻮﻣ ﺎﺑ ﻪﯾﺪﻫ";
inline constexpr std::string_view GiftHeaderError = "!ﺖﺳﺍ ﻩﺎﺒﺘﺷﺍ ﺎﯾ ﻩﺪﺷ ﯽﻀﻘﻨﻣ ﻪﯾﺪﻫ ﺪﻛ";
inline constexpr std::string_view GiftMessageError = "ﺪﯿﻨﻛ  ﺍﺪﯿﭘ ﻥﺎﻨﯿﻤﻃﺍ ﺪﻛ  ﻥﺩﻮﺑ ﺢﯿﺤﺻ ﺯﺍ ﺎﻔﻄﻟ";

// labels of the panels (logical order)
inline constexpr std::string_view GiftPlaceholder = "کد هدیه";
inline constexpr std::string_view GiftRedeem = "ثبت کد";
inline constexpr std::string_view Loading = "در حال دریافت...";
inline constexpr std::string_view Ok = "باشه";
inline constexpr std::string_view Close = "بستن";
inline constexpr std::string_view UpdateNotice = "نسخهٔ تازهٔ بازی نصب شد. از بازی لذت ببرید!";
inline constexpr std::string_view Telegram = "کانال تلگرام";
inline constexpr std::string_view Instagram = "صفحهٔ اینستاگرام";

}  // namespace kb::online::texts
