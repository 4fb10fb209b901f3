// The four steps of the first-run introduction.
import { ChartColumn, Rocket, Volume2, type LucideIcon } from "lucide-react";

export interface OnboardingStep {
  id: string;
  title: string;
  body: string;
  icon: LucideIcon;
}

export const ONBOARDING_STEPS: readonly OnboardingStep[] = [
  {
    id: "welcome",
    title: "Welcome to Calvorin TERRIX!",
    body: "Train mental math with quick, focused practice built for abacus students.",
    icon: Rocket,
  },
  {
    id: "modes",
    title: "Choose How You Practice",
    body: "Listening builds mental calculation through audio. Flash sharpens speed with visual number recall.",
    icon: Volume2,
  },
  {
    id: "progress",
    title: "Track Your Progress",
    body: "Follow your streak, accuracy, weak spots, and practice history as you improve over time.",
    icon: ChartColumn,
  },
  {
    id: "start",
    title: "Get Started",
    body: "You're ready to start practicing! You can revisit this onboarding anytime in Settings.",
    icon: Rocket,
  },
];
