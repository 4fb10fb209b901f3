// Where a student chooses a drill: Structured (a curriculum level) or Custom (digits, rows and,
// for Listening, a formula), with speed and question count. Starts from the stored defaults.
import { useState } from "react";
import { Button, Card, CardContent, CardHeader, CardTitle, Tabs, TabsList, TabsTrigger } from "../../kit";
import { useSettings, type PracticeMode, type PracticeSettings, type PracticeType } from "../../store";
import { DIGIT_COUNTS, FORMULAS, LEVELS_BY_TYPE, QUESTION_COUNTS, ROWS_BY_DIGITS, SPEEDS } from "../options";
import { chooseSetup, initialSetup, toRecord, type SetupChoice } from "./setupState";
import { SetupField } from "./SetupField";

export interface PracticeSetupFormProps {
  type: PracticeType;
  onStart: (settings: PracticeSettings) => void;
}

interface ChoicesProps<T> {
  options: readonly T[];
  isChosen: (option: T) => boolean;
  onChoose: (option: T) => void;
}

function Choices<T extends string | number>({ options, isChosen, onChoose }: ChoicesProps<T>) {
  return options.map((option) => (
    <Button
      key={option}
      size="sm"
      variant={isChosen(option) ? "default" : "outline"}
      aria-pressed={isChosen(option)}
      onClick={() => onChoose(option)}
    >
      {option}
    </Button>
  ));
}

export function PracticeSetupForm({ type, onStart }: PracticeSetupFormProps) {
  const { settings } = useSettings();
  const [state, setState] = useState(() => initialSetup(type, settings));
  const choose = (choice: SetupChoice) => setState((current) => chooseSetup(current, choice));

  const speedAndCount = (
    <>
      <SetupField label="Speed" hint="Number display speed">
        <Choices
          options={SPEEDS}
          isChosen={(s) => s === state.speed}
          onChoose={(speed) => choose({ kind: "speed", speed })}
        />
      </SetupField>
      <SetupField label="Questions" hint="Number of questions per session">
        <Choices
          options={QUESTION_COUNTS}
          isChosen={(text) => Number.parseInt(text, 10) === state.numQuestions}
          onChoose={(text) => choose({ kind: "count", count: Number.parseInt(text, 10) })}
        />
      </SetupField>
    </>
  );

  return (
    <div className="flex flex-col gap-6">
      <Card>
        <CardHeader className="pb-3">
          <CardTitle className="text-base">Practice Mode</CardTitle>
        </CardHeader>
        <CardContent>
          <Tabs value={state.mode} onValueChange={(mode) => choose({ kind: "mode", mode: mode as PracticeMode })}>
            <TabsList className="grid w-full grid-cols-2">
              <TabsTrigger value="Structured">Structured</TabsTrigger>
              <TabsTrigger value="Custom">Custom</TabsTrigger>
            </TabsList>
          </Tabs>
        </CardContent>
      </Card>
      <Card>
        <CardContent className="flex flex-col gap-5 p-5">
          {state.mode === "Structured" ? (
            <SetupField label="Level" hint="Select curriculum level" wrap={false}>
              <Choices
                options={LEVELS_BY_TYPE[type]}
                isChosen={(level) => level === state.level}
                onChoose={(level) => choose({ kind: "level", level })}
              />
            </SetupField>
          ) : (
            <>
              <SetupField label="Digits" hint="Number of digits per number" wrap={false}>
                <Choices
                  options={DIGIT_COUNTS}
                  isChosen={(digits) => digits === state.digits}
                  onChoose={(digits) => choose({ kind: "digits", digits })}
                />
              </SetupField>
              <SetupField label="Rows" hint="Numbers per question">
                <Choices
                  options={ROWS_BY_DIGITS[state.digits]}
                  isChosen={(rows) => state.rows.includes(rows)}
                  onChoose={(rows) => choose({ kind: "row", rows })}
                />
              </SetupField>
              {type === "Listening" ? (
                <>
                  <SetupField label="Formula" hint="Abacus formula type">
                    <Choices
                      options={FORMULAS}
                      isChosen={(formula) => formula === state.formula}
                      onChoose={(formula) => choose({ kind: "formula", formula })}
                    />
                  </SetupField>
                  <SetupField label="Subtraction" hint="Include negative numbers">
                    <Button
                      size="sm"
                      variant={state.subtraction ? "default" : "outline"}
                      aria-pressed={state.subtraction}
                      onClick={() => choose({ kind: "subtraction" })}
                    >
                      {state.subtraction ? "On" : "Off"}
                    </Button>
                  </SetupField>
                </>
              ) : null}
            </>
          )}
          {speedAndCount}
        </CardContent>
      </Card>
      <Button size="lg" className="w-full" onClick={() => onStart(toRecord(type, state))}>
        Start {type} Practice
      </Button>
    </div>
  );
}
