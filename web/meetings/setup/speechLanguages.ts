// The spoken languages a meeting can be recognised in, by ISO 639-1 code with English labels.

/** The languages picked for a new meeting when the user has no preference yet. */
export const defaultSpeechLanguages = ["en", "ja", "vi"] as const;

/** Every language the picker offers, in the picker's order. */
export const speechLanguageLabels: ReadonlyMap<string, string> = new Map([
  ["af", "Afrikaans"],
  ["sq", "Albanian"],
  ["ar", "Arabic"],
  ["az", "Azerbaijani"],
  ["eu", "Basque"],
  ["be", "Belarusian"],
  ["bn", "Bengali"],
  ["bs", "Bosnian"],
  ["bg", "Bulgarian"],
  ["ca", "Catalan"],
  ["zh", "Chinese"],
  ["hr", "Croatian"],
  ["cs", "Czech"],
  ["da", "Danish"],
  ["nl", "Dutch"],
  ["en", "English"],
  ["et", "Estonian"],
  ["fi", "Finnish"],
  ["fr", "French"],
  ["gl", "Galician"],
  ["de", "German"],
  ["el", "Greek"],
  ["gu", "Gujarati"],
  ["he", "Hebrew"],
  ["hi", "Hindi"],
  ["hu", "Hungarian"],
  ["id", "Indonesian"],
  ["it", "Italian"],
  ["ja", "Japanese"],
  ["kn", "Kannada"],
  ["kk", "Kazakh"],
  ["ko", "Korean"],
  ["lv", "Latvian"],
  ["lt", "Lithuanian"],
  ["mk", "Macedonian"],
  ["ms", "Malay"],
  ["ml", "Malayalam"],
  ["mr", "Marathi"],
  ["no", "Norwegian"],
  ["fa", "Persian"],
  ["pl", "Polish"],
  ["pt", "Portuguese"],
  ["pa", "Punjabi"],
  ["ro", "Romanian"],
  ["ru", "Russian"],
  ["sr", "Serbian"],
  ["sk", "Slovak"],
  ["sl", "Slovenian"],
  ["es", "Spanish"],
  ["sw", "Swahili"],
  ["sv", "Swedish"],
  ["tl", "Tagalog"],
  ["ta", "Tamil"],
  ["te", "Telugu"],
  ["th", "Thai"],
  ["tr", "Turkish"],
  ["uk", "Ukrainian"],
  ["ur", "Urdu"],
  ["vi", "Vietnamese"],
  ["cy", "Welsh"],
]);

/** The label of a language code; a code the picker does not know is shown upper-cased. */
export function speechLanguageLabel(code: string): string {
  return speechLanguageLabels.get(code) ?? code.toUpperCase();
}

/** Two or three letters, optionally "-" and 2 to 8 letters or digits ("en", "pt-BR", "yue"). */
const languageCodePattern = /^[a-z]{2,3}(-[a-z0-9]{2,8})?$/i;

/** Whether `value` has the shape of a language code. */
export function isLanguageCode(value: unknown): value is string {
  return typeof value === "string" && languageCodePattern.test(value);
}
