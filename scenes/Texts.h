#pragma once
// Persian texts of the scenes, in logical order (shaped for display when drawn).
namespace kb::texts {
inline constexpr const char* GameTitle = "خیابان";
inline constexpr const char* Loading = "در حال بارگذاری…";
inline constexpr const char* Garage = "گاراژ";
inline constexpr const char* City = "شهر";
inline constexpr const char* Drive = "رانندگی";
inline constexpr const char* StartDrive = "شروع رانندگی";
inline constexpr const char* Back = "بازگشت";
inline constexpr const char* Exit = "خروج";
inline constexpr const char* Gas = "گاز";
inline constexpr const char* Brake = "ترمز";
inline constexpr const char* Handbrake = "دستی";
inline constexpr const char* Nitrous = "نیترو";
}  // namespace kb::texts
