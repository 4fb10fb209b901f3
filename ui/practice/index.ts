// The practice engine's surface: the two practice pages, the structure page, the question
// generator's entry point and the option tables the settings page offers.
export { FlashPracticePage as FlashPage } from "./pages/FlashPracticePage";
export { ListeningPracticePage as ListeningPage } from "./pages/ListeningPracticePage";
export { StructurePage } from "./structure/StructurePage";
export { buildPracticeQuestions } from "./generator";
export { LEVELS_BY_TYPE, SPEEDS, SPEED_MS } from "./options";
