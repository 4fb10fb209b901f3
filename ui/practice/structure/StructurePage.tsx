// The "/structure" page: every round of every level's plan, drawn from the generator's own
// tables, for the chosen practice type (Listening at every visit).
import { Volume2, Zap } from "lucide-react";
import { useState } from "react";
import { Card, CardContent, CardHeader, CardTitle, Tabs, TabsList, TabsTrigger } from "../../kit";
import type { PracticeType } from "../../store";
import { LEVELS } from "../generator";
import {
  LEVEL_DESCRIPTIONS,
  PRACTICE_TYPE_DESCRIPTIONS,
  STRUCTURE_INTRO,
  exerciseLine,
  formulaLine,
  planFor,
} from "./structureContent";

function LevelCard({ type, level }: { type: PracticeType; level: string }) {
  return (
    <Card>
      <CardHeader className="pb-1">
        <CardTitle className="text-base">{level}</CardTitle>
        <p className="text-xs leading-relaxed text-muted-foreground">{LEVEL_DESCRIPTIONS[type][level]}</p>
      </CardHeader>
      <CardContent>
        <ol className="divide-y rounded-lg border">
          {planFor(type, level).map((round, index) => {
            const formulas = formulaLine(round.formulas);
            return (
              <li key={index} className="px-3 py-2.5 text-xs">
                <p className="font-semibold">Round {index + 1}</p>
                {round.exercises.map((exercise, i) => (
                  <p key={i} className="text-muted-foreground">
                    {exerciseLine(exercise)}
                  </p>
                ))}
                {formulas ? <p className="font-medium text-blue-slate-500">{formulas}</p> : null}
              </li>
            );
          })}
        </ol>
      </CardContent>
    </Card>
  );
}

export function StructurePage() {
  const [type, setType] = useState<PracticeType>("Listening");
  const levels = LEVELS.filter((level) => type === "Listening" || level !== "Prefoundation");
  return (
    <div className="flex flex-col gap-6">
      <div>
        <h1 className="text-2xl font-bold tracking-tight">Structure</h1>
        <p className="text-sm text-muted-foreground">Understand the format and build a strong practice routine</p>
      </div>
      <Tabs value={type} onValueChange={(value) => setType(value as PracticeType)}>
        <TabsList className="grid w-full grid-cols-2">
          <TabsTrigger value="Listening">
            <Volume2 className="mr-2 size-4" aria-hidden /> Listening
          </TabsTrigger>
          <TabsTrigger value="Flash">
            <Zap className="mr-2 size-4" aria-hidden /> Flash
          </TabsTrigger>
        </TabsList>
      </Tabs>
      <p className="text-sm leading-relaxed text-muted-foreground">{STRUCTURE_INTRO}</p>
      <p className="text-sm leading-relaxed text-muted-foreground">{PRACTICE_TYPE_DESCRIPTIONS[type]}</p>
      {levels.map((level) => (
        <LevelCard key={level} type={type} level={level} />
      ))}
    </div>
  );
}
